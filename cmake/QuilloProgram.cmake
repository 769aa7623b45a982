# One function makes every test and benchmark program:
#   quillo_add_test(<name> SOURCES <files or folders>... LIBS <targets>...)
#   quillo_add_bench(<name> SOURCES <files or folders>... LIBS <targets>...)
# give test_<name> (run by ctest as <name>) and bench_<name>. A folder stands
# for its *.cpp and *.h files. A program links only the libraries it names.
function(quillo_add_program kind name)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;LIBS")
    set(sources)
    foreach(source ${arg_SOURCES})
        get_filename_component(path ${source} ABSOLUTE)
        if(IS_DIRECTORY ${path})
            file(GLOB found CONFIGURE_DEPENDS ${path}/*.cpp ${path}/*.h)
            list(APPEND sources ${found})
        else()
            list(APPEND sources ${path})
        endif()
    endforeach()
    set(target ${kind}_${name})
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${arg_LIBS} quillo_warnings)
    # Programs reach the forms' controls through the generated ui_*.h headers.
    set_target_properties(${target} PROPERTIES
        AUTOUIC_SEARCH_PATHS "${PROJECT_SOURCE_DIR}/editor;${PROJECT_SOURCE_DIR}/tool")
    if(kind STREQUAL "test")
        add_test(NAME ${name} COMMAND ${target})
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
            TIMEOUT 600)
    endif()
endfunction()

function(quillo_add_test name)
    quillo_add_program(test ${name} ${ARGN})
endfunction()

function(quillo_add_bench name)
    quillo_add_program(bench ${name} ${ARGN})
endfunction()
