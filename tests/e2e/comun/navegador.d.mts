import type { Browser } from "playwright-core";

export declare const ROOT: string;
export declare const BUNDLE: string;

export interface Beacon {
  text: string;
  at: number;
}

export interface BundleServer {
  url: string;
  waitBeacon(text: string, since: number, ms?: number): Promise<Beacon>;
  close(): Promise<void>;
}

export declare function serveBundle(headScript?: string): Promise<BundleServer>;
export declare const CHROMIUM: string;
export declare const CHROMIUM_FLAGS: readonly string[];
export declare function launchChromium(): Promise<Browser>;
