"""The web benchmarks, which drive Chromium through tests.web.cdp."""
