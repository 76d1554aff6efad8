"""The tests that are Python modules run from the checkout's root: python3 -m tests.web.browser_test."""
