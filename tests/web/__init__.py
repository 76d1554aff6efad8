"""The web tests and the DevTools client they share with bench/web (tests.web.cdp)."""
