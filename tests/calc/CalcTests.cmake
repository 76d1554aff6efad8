# The calculation routines' tests, on every platform: the native and the Windows test
# programs build them, and tests/web/compare-routines.sh builds them for WebAssembly.
set(VELBOMAT_CALC_TESTS
    ${CMAKE_CURRENT_LIST_DIR}/DilutionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CorrectionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoluteMassTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PropertyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExtendedTest.cpp)
