window.fixtureApp = 1;
