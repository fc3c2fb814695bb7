window.spaced = 1;
