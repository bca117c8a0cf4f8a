# Fails when a file under SOURCE_DIR includes a folder of a higher layer.
# Layers bottom to top; folders in one entry (separated by ":") are peers and may not include
# each other. A folder may include itself and every folder of a lower layer.
set(layers
    common
    device
    device/sim
    image
    params
    timing
    sources
    tools
    usb
    burn
    model
    run
    dialog
    "ui/params:ui/timing"
    ui/main
    qt
    app)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<src folder> -P CheckLayers.cmake")
endif()

# The layer folder a path (relative to SOURCE_DIR) belongs to: the longest listed folder that
# starts it.
function(layer_of path out_folder out_rank)
    set(best_folder "")
    set(best_rank -1)
    set(rank 0)
    foreach(entry IN LISTS layers)
        string(REPLACE ":" ";" peers "${entry}")
        foreach(folder IN LISTS peers)
            string(LENGTH "${folder}" length)
            string(LENGTH "${best_folder}" best_length)
            if(path MATCHES "^${folder}/" AND length GREATER best_length)
                set(best_folder "${folder}")
                set(best_rank ${rank})
            endif()
        endforeach()
        math(EXPR rank "${rank} + 1")
    endforeach()
    set(${out_folder} "${best_folder}" PARENT_SCOPE)
    set(${out_rank} ${best_rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(faults "")
foreach(source IN LISTS sources)
    layer_of("${source}" folder rank)
    if(rank LESS 0)
        string(APPEND faults "\n  ${source}: its folder is in no layer")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
        if(NOT included MATCHES "/")
            continue()
        endif()
        layer_of("${included}" included_folder included_rank)
        if(included_rank LESS 0)
            continue()
        endif()
        if(included_rank GREATER rank OR
           (included_rank EQUAL rank AND NOT included_folder STREQUAL folder))
            string(APPEND faults "\n  ${source} (${folder}) includes ${included} (${included_folder})")
        endif()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Includes against the layer order:${faults}")
endif()
