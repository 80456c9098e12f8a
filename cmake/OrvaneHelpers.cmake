# Project-wide compile settings and small helpers for libraries, executables and tests.

add_library(orvane_settings INTERFACE)
target_compile_options(orvane_settings INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wsuggest-override)
target_compile_definitions(orvane_settings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT QT_NO_KEYWORDS)

if(ORVANE_SANITIZE)
    target_compile_options(orvane_settings INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(orvane_settings INTERFACE -fsanitize=address,undefined)
endif()
if(ORVANE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "ORVANE_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    # Coverage for libFuzzer in every library; the targets themselves link the fuzzer's main.
    target_compile_options(orvane_settings INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    target_link_options(orvane_settings INTERFACE -fsanitize=address,undefined)
endif()
if(ORVANE_TSAN)
    target_compile_options(orvane_settings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(orvane_settings INTERFACE -fsanitize=thread)
endif()

# The project's libraries are shared, in lib/ of the program's folder: the program, its
# companions and every test, benchmark and fuzz target load the one copy rather than each
# carrying a static link of the whole program. The programs find them relative to themselves, in
# the build as where they are installed or copied; the build's own programs elsewhere in the tree
# through the absolute path the build adds.
set(ORVANE_LIBRARY_DIR ${ORVANE_PROGRAM_DIR}/lib)
set(CMAKE_BUILD_RPATH "\$ORIGIN/lib")
set(CMAKE_INSTALL_RPATH "\$ORIGIN/lib;\$ORIGIN")
set_property(GLOBAL PROPERTY ORVANE_LIBRARIES "")

# A library that reaches the C library only through the C++ one still names it among its needs,
# as Debian's checks expect of every shared library.
function(orvane_name_libc name)
    target_link_options(${name} PRIVATE "LINKER:--push-state,--no-as-needed,-lc,--pop-state")
endfunction()

# orvane_add_library(<name> SOURCES ... [LIBS ...] [MODULES ...] [APART])
# MODULES: the shared modules the library opens at run time; whatever links the library gets
# them built beside it.
# The libraries the program starts with are compiled as objects and linked into one shared
# library, liborvane_lite.so: the dynamic loader's work at start grows with every library it
# opens (each symbol is looked up along all of them), and the reader needs nearly all of its
# floors before its first paint. <name> stays the name to link: it brings that library with the
# usage requirements of <name>. APART: a library of its own, for code the program never loads
# at start (the importer with the SWORD library, the audio-Bible maker with its synthesiser).
set_property(GLOBAL PROPERTY ORVANE_LITE_OBJECTS "")
function(orvane_add_library name)
    cmake_parse_arguments(ARG "APART" "" "SOURCES;LIBS;MODULES" ${ARGN})
    if(ARG_APART)
        add_library(${name} SHARED ${ARG_SOURCES})
        set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ORVANE_LIBRARY_DIR})
        set_property(GLOBAL APPEND PROPERTY ORVANE_LIBRARIES ${name})
        orvane_name_libc(${name})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC orvane_settings ${ARG_LIBS})
        if(ARG_MODULES)
            add_dependencies(${name} ${ARG_MODULES})
        endif()
        return()
    endif()

    add_library(${name}_objects OBJECT ${ARG_SOURCES})
    set_target_properties(${name}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR}/src)
    # The objects take the usage requirements of the other libraries' objects, never the shared
    # library they are part of, which would make the library depend on itself.
    set(object_libs "")
    foreach(lib IN LISTS ARG_LIBS)
        if(lib MATCHES "^orvane_")
            list(APPEND object_libs "$<IF:$<TARGET_EXISTS:${lib}_objects>,${lib}_objects,${lib}>")
        else()
            list(APPEND object_libs ${lib})
        endif()
    endforeach()
    target_link_libraries(${name}_objects PUBLIC orvane_settings ${object_libs})
    if(ARG_MODULES)
        add_dependencies(${name}_objects ${ARG_MODULES})
    endif()
    set_property(GLOBAL APPEND PROPERTY ORVANE_LITE_OBJECTS ${name}_objects)

    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE orvane_lite orvane_settings ${ARG_LIBS})
endfunction()

# orvane_add_lite_library(): liborvane_lite.so from every library's objects; called once all
# libraries are declared.
function(orvane_add_lite_library)
    get_property(objects GLOBAL PROPERTY ORVANE_LITE_OBJECTS)
    add_library(orvane_lite SHARED)
    target_link_libraries(orvane_lite PRIVATE ${objects})
    # Calls inside the library go straight to its own functions instead of through a lookup
    # at start; as Qt's own libraries are linked.
    target_link_options(orvane_lite PRIVATE "LINKER:-Bsymbolic-functions")
    set_target_properties(orvane_lite PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ORVANE_LIBRARY_DIR})
    set_property(GLOBAL APPEND PROPERTY ORVANE_LIBRARIES orvane_lite)
    orvane_name_libc(orvane_lite)
endfunction()

# orvane_add_module(<name> SOURCES ... [LIBS ...])
# A shared module holding a heavy third-party library behind a narrow interface: the program
# opens it on first use (common/modules/module_loader.h) from beside the executable, where the
# build puts it, or from the installed program folder. It links none of the project's static
# libraries, so no state of theirs exists twice in a process.
set_property(GLOBAL PROPERTY ORVANE_MODULES "")
function(orvane_add_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PRIVATE orvane_settings ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${ORVANE_PROGRAM_DIR}
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    set_property(GLOBAL APPEND PROPERTY ORVANE_MODULES ${name})
    orvane_name_libc(${name})
endfunction()

# orvane_link_modules_beside(<folder> ...): the build's own programs look for the modules beside
# themselves as the program does; a link to each one in the program's folder serves them there.
function(orvane_link_modules_beside)
    get_property(modules GLOBAL PROPERTY ORVANE_MODULES)
    foreach(folder IN LISTS ARGN)
        file(MAKE_DIRECTORY ${folder})
        foreach(module IN LISTS modules)
            file(CREATE_LINK ${ORVANE_PROGRAM_DIR}/lib${module}.so ${folder}/lib${module}.so
                SYMBOLIC)
        endforeach()
    endforeach()
endfunction()

# orvane_add_test(<name> SOURCES ... [LIBS ...] [GUI])
# GUI tests run offscreen, on a screen large enough for every window at its own size even when
# a test draws at twice the size; every test runs with the dummy audio driver and a temporary folder of
# its own in the build tree, so files the program keeps there (the course tracker's) never touch
# the machine's shared one, nor those of another test running at the same time. Qt Test's own
# limit for one test function follows the test's limit, so a slow machine (a sanitizer build, a
# busy CI host) meets a single time limit, the one given here.
set(ORVANE_TEST_TMPDIR ${CMAKE_BINARY_DIR}/test-tmp)
function(orvane_add_test name)
    cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE orvane_settings orvane_test_support Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    file(MAKE_DIRECTORY ${ORVANE_TEST_TMPDIR}/${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/offscreen_screen.json;SDL_AUDIODRIVER=dummy;ORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR};ORVANE_BIN_DIR=${ORVANE_PROGRAM_DIR};TMPDIR=${ORVANE_TEST_TMPDIR}/${name};QTEST_FUNCTION_TIMEOUT=${ARG_TIMEOUT}000")
    if(ORVANE_TSAN)
        # Qt and GLib are not built with the sanitizer: hand-overs inside them (under locks it
        # cannot see) would be reported as races of their callers, QtTest's watchdog included.
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
            "TSAN_OPTIONS=ignore_noninstrumented_modules=1")
    endif()
endfunction()
