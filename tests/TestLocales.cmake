# On a desktop, Qt sets the C library's locale from the environment, so a Bulgarian or German
# user runs the program with a comma as the C library's decimal point. The tests run under the
# same locales; they are compiled into the build tree, so that what the machine happens to have
# installed does not matter. Needs localedef (libc-bin) and the locale sources (locales).
#
# velbomat_test_locales(<dir> <name>...) compiles each name (bg_BG, ...) as <name>.UTF-8 into
# <dir>, to be found through LOCPATH=<dir>.
function(velbomat_test_locales dir)
    find_program(VELBOMAT_LOCALEDEF localedef)
    file(MAKE_DIRECTORY ${dir})
    foreach(name ${ARGN})
        if(EXISTS ${dir}/${name}.UTF-8/LC_NUMERIC)
            continue()
        endif()
        if(NOT VELBOMAT_LOCALEDEF)
            message(WARNING "localedef is missing: the tests run without the ${name} C locale")
            continue()
        endif()
        # localedef exits with 1 on mere warnings; what counts is whether the locale was written.
        execute_process(COMMAND ${VELBOMAT_LOCALEDEF} -i ${name} -f UTF-8 ${dir}/${name}.UTF-8
                        OUTPUT_QUIET ERROR_QUIET)
        if(NOT EXISTS ${dir}/${name}.UTF-8/LC_NUMERIC)
            message(WARNING "localedef could not build ${name}.UTF-8: is the locales package installed?")
        endif()
    endforeach()
endfunction()
