"""The benchmarks that are Python modules run from the checkout's root: python3 -m bench.web.measure."""
