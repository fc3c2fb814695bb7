// Entry of the UI script. Replaced by the real start-up once App exists.
export {};
