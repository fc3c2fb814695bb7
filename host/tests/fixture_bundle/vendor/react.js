window.React = {};
