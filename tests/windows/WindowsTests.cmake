# The tests of the Windows build. GoogleTest is built from Debian's sources (package googletest)
# with the cross compiler; every test runs under Wine (wine-run.sh), once in a Bulgarian and
# once in an English Windows locale, the widget tests on Qt's offscreen platform.
# It is built with its own warnings, not with the project's stricter set, which its Windows
# code does not meet.
get_directory_property(velbomat_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${velbomat_options}")

set(VELBOMAT_WINE_RUN ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine-run.sh)
set(VELBOMAT_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
# Where Wine finds the DLLs the tests link, Qt's and the MinGW runtime, as a list of folders
# separated by colons; C locales for Wine to take the Windows locale from (TestLocales.cmake).
list(JOIN VELBOMAT_MINGW_RUNTIME ":" runtime)
set(VELBOMAT_WINEPATH "${VELBOMAT_WINDOWS_QT}/bin:${runtime}")
include(TestLocales.cmake)
set(VELBOMAT_LOCPATH ${CMAKE_BINARY_DIR}/locale)
velbomat_test_locales(${VELBOMAT_LOCPATH} bg_BG en_US)

# A Wine prefix of the build's own, made once before the first test.
add_test(NAME windows.wineprefix COMMAND ${VELBOMAT_WINE_RUN} --init)
set_tests_properties(windows.wineprefix PROPERTIES FIXTURES_SETUP wine
    ENVIRONMENT "WINEPREFIX=${VELBOMAT_WINEPREFIX}" TIMEOUT 300)

# velbomat_wine_test(<name> <target> [SCALE <factor>] [qt] [<argument>...]) runs the target in
# each locale; "qt" marks a Qt test, whose report is written to a file and printed; SCALE sets
# QT_SCALE_FACTOR.
function(velbomat_wine_test name target)
    cmake_parse_arguments(PARSE_ARGV 2 run "" "SCALE" "")
    set(environment "WINEPREFIX=${VELBOMAT_WINEPREFIX};VELBOMAT_WINEPATH=${VELBOMAT_WINEPATH}"
                    "LOCPATH=${VELBOMAT_LOCPATH}")
    if(run_SCALE)
        list(APPEND environment "QT_SCALE_FACTOR=${run_SCALE}")
    endif()
    foreach(locale bg_BG en_US)
        add_test(NAME ${name}.${locale} COMMAND ${VELBOMAT_WINE_RUN} ${locale}
                 $<TARGET_FILE:${target}> ${run_UNPARSED_ARGUMENTS})
        set_tests_properties(${name}.${locale} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 600
                             ENVIRONMENT "${environment}")
    endforeach()
endfunction()

add_executable(calc_tests ${VELBOMAT_CALC_TESTS})
target_link_libraries(calc_tests PRIVATE calc GTest::gtest_main)
velbomat_wine_test(windows.calc calc_tests)

add_executable(number_text_tests frame/NumberTextTest.cpp)
target_link_libraries(number_text_tests PRIVATE velbomat_frame GTest::gtest_main)
velbomat_wine_test(windows.number_text number_text_tests)

# The fonts and Qt's Bulgarian texts travel with the test programs as they do with the program:
# Qt's offscreen platform on Windows knows no font of the system, so these are the only ones the
# tests have.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fonts ${CMAKE_CURRENT_BINARY_DIR}/translations)
foreach(font DejaVuSans DejaVuSans-Bold DejaVuSansCondensed DejaVuSansCondensed-Bold)
    file(COPY_FILE /usr/share/fonts/truetype/dejavu/${font}.ttf
         ${CMAKE_CURRENT_BINARY_DIR}/fonts/${font}.ttf ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE /usr/share/qt6/translations/qtbase_bg.qm
     ${CMAKE_CURRENT_BINARY_DIR}/translations/qtbase_bg.qm ONLY_IF_DIFFERENT)

# The widget tests, as on Linux, but for those of a Linux desktop (fontconfig, X11, Wayland).
set(tests NumberBoxTest MainWindowTest DilutionWindowTest MixWindowTest CorrectionWindowTest
          SoluteWindowTest GuideWindowTest AccessibilityTest KeyboardTest SoakTest PictureFadeTest
          StartupTest InfoMessageTest MenuFontTest VectorArtTest)
foreach(test ${tests} ScreenFitTest)
    add_executable(${test} gui/${test}.cpp)
    if(test STREQUAL "NumberBoxTest" OR test STREQUAL "VectorArtTest")
        target_link_libraries(${test} PRIVATE velbomat_frame Qt6::Test)
    else()
        target_link_libraries(${test} PRIVATE velbomat_shell Qt6::Test)
    endif()
    # Test programs with a console, so that Wine has somewhere to print.
    set_target_properties(${test} PROPERTIES WIN32_EXECUTABLE OFF)
endforeach()
target_compile_definitions(VectorArtTest PRIVATE
    VELBOMAT_RESOURCES="${PROJECT_SOURCE_DIR}/resources"
    VELBOMAT_ART_REFERENCES="${CMAKE_CURRENT_SOURCE_DIR}/gui/art")
foreach(test ${tests})
    velbomat_wine_test(windows.${test} ${test} qt -platform offscreen)
endforeach()
velbomat_wine_test(windows.InfoMessageTest.200 InfoMessageTest SCALE 2 qt -platform offscreen)
# Without a drive letter: the platform's options are separated by colons.
set(screens "${CMAKE_CURRENT_SOURCE_DIR}/gui/screens")
velbomat_wine_test(windows.ScreenFitTest.1366x768@150 ScreenFitTest qt
                   -platform offscreen:configfile=${screens}/laptop-150.json)
velbomat_wine_test(windows.ScreenFitTest.1280x1024@200 ScreenFitTest SCALE 2 qt
                   -platform offscreen:configfile=${screens}/sxga.json)

# Not a test: renders the windows under Wine for docs/screenshots/windows (scripts/windows).
add_executable(render_windows EXCLUDE_FROM_ALL gui/RenderWindows.cpp)
target_link_libraries(render_windows PRIVATE velbomat_shell)
