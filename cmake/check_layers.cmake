# Fails when a folder of src/ includes a header of a folder above it, or of another folder on its
# own floor. The floors, lowest first (folders on one floor joined by commas); a folder of src/
# not named here is refused until it is placed.
#   cmake -DSOURCE_DIR=<tree holding src/> -P check_layers.cmake
#
# The shared helpers, the scripture data with its search index, the themes, the dialog seam and
# the records' files sit at the bottom. The tool platform (what a tool is, the launcher, the window frame with its text
# actions and version marks) stands on them; help and the subsystems' windows stand on the
# platform and register their tools with it; the output tools use the reference works' verse
# blocks; the reader shows passages, and app assembles the program. The importer's library is a program's, which nothing
# of the program includes; the other programs' entries stand on top.
cmake_minimum_required(VERSION 3.24)

set(ORVANE_FLOORS
    "common"
    "scripture"
    "themes,search"
    "common/ui"
    "records"
    "platform"
    "help"
    "reference,media,records/widgets"
    "tools,search/widgets"
    "reader"
    "app,importer"
    "programs")

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "check_layers: SOURCE_DIR is not set")
endif()

# The folder of a path below src/: its first component, except three that stand higher than the
# rest of their folder: the dialog seam and the shared widgets, which take the theme's style
# (common/ui), the records' windows, which stand above the platform that the records' files
# stand below, and the search windows, which paint verses with the reference works' verse blocks
# while the index they read sits at the bottom beside the themes.
function(orvane_folder_of path out)
    if(path MATCHES "^(records/widgets|search/widgets|common/ui)/")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    elseif(path MATCHES "^([^/]+)/")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

# The floor of `folder`, counted from 0 at the bottom; -1 for a folder no floor names.
function(orvane_floor_of folder out)
    set(level 0)
    foreach(floor IN LISTS ORVANE_FLOORS)
        string(REPLACE "," ";" names "${floor}")
        if(folder IN_LIST names)
            set(${out} ${level} PARENT_SCOPE)
            return()
        endif()
        math(EXPR level "${level} + 1")
    endforeach()
    set(${out} -1 PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/src"
    "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
list(SORT sources)
set(faults "")
foreach(source IN LISTS sources)
    orvane_folder_of("${source}" from)
    if(from STREQUAL "")
        continue()
    endif()
    orvane_floor_of("${from}" from_floor)
    if(from_floor LESS 0)
        list(APPEND faults "src/${source}: its folder ${from} is on no floor")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/src/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        if(NOT line MATCHES "\"([^\"]+)\"")
            continue()
        endif()
        set(header "${CMAKE_MATCH_1}")
        orvane_folder_of("${header}" to)
        # A header beside the file, or one from outside src/.
        if(to STREQUAL "" OR to STREQUAL from OR NOT EXISTS "${SOURCE_DIR}/src/${header}")
            continue()
        endif()
        orvane_floor_of("${to}" to_floor)
        if(to_floor GREATER from_floor)
            list(APPEND faults "src/${source} (${from}) includes ${header}, a floor above")
        elseif(to_floor EQUAL from_floor)
            list(APPEND faults "src/${source} (${from}) includes ${header}, beside it on its floor")
        endif()
    endforeach()
endforeach()

if(faults)
    list(LENGTH faults count)
    string(REPLACE ";" "\n  " listed "${faults}")
    message(FATAL_ERROR "${count} include(s) against the floors:\n  ${listed}")
endif()
list(LENGTH sources count)
message(STATUS "check_layers: ${count} files keep to their floors")
