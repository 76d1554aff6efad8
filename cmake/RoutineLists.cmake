# The calculation routines as a build outside CMake needs them (tests/web/compare-routines.sh,
# which builds them natively and with em++): in routines/ of the build folder, one item a line,
#   sources.txt   the calc target's sources
#   flags.txt     the flags it is compiled with: the language standard, the project's warnings
#                 and floating-point options, its definitions and include folders
#   tests.txt     the routines' tests (tests/calc/CalcTests.cmake)
# Written as the build system is generated, from the target's own properties, so they follow
# every change to them.
block()
    set(out ${PROJECT_BINARY_DIR}/routines)
    get_target_property(source_dir calc SOURCE_DIR)
    set(sources "")
    get_target_property(listed calc SOURCES)
    foreach(source IN LISTS listed)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
        list(APPEND sources ${source})
    endforeach()
    list(JOIN sources "\n" sources)
    file(GENERATE OUTPUT ${out}/sources.txt CONTENT "${sources}\n")

    set(property "$<TARGET_PROPERTY:calc,COMPILE_OPTIONS>")
    set(options "$<$<BOOL:${property}>:$<JOIN:${property},\n>\n>")
    set(property "$<TARGET_PROPERTY:calc,COMPILE_DEFINITIONS>")
    set(definitions "$<$<BOOL:${property}>:-D$<JOIN:${property},\n-D>\n>")
    set(property "$<TARGET_PROPERTY:calc,INCLUDE_DIRECTORIES>")
    set(includes "$<$<BOOL:${property}>:-I$<JOIN:${property},\n-I>\n>")
    set(dialect "$<IF:$<BOOL:$<TARGET_PROPERTY:calc,CXX_EXTENSIONS>>,gnu++,c++>")
    set(standard "-std=${dialect}$<TARGET_PROPERTY:calc,CXX_STANDARD>\n")
    # Once, for C++: a build that also compiles another language (the Windows resources) would
    # write the file once for each, with that language's options.
    file(GENERATE OUTPUT ${out}/flags.txt
         CONTENT "${standard}${options}${definitions}${includes}"
         CONDITION $<COMPILE_LANGUAGE:CXX> TARGET calc)

    include(${PROJECT_SOURCE_DIR}/tests/calc/CalcTests.cmake)
    list(JOIN VELBOMAT_CALC_TESTS "\n" tests)
    file(GENERATE OUTPUT ${out}/tests.txt CONTENT "${tests}\n")
endblock()
