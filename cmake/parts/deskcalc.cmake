# sources, tests and benchmarks of this area (target_sources on brivex_platform / brivex_core / brivex_ui, brivex_test, brivex_bench)
