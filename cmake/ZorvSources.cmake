# zorv_glob(<var> <folder>...): every .cpp and .h below the folders, re-read
# whenever a file is added or removed. Headers are listed so that AUTOMOC sees
# the QObject classes declared in them.
function(zorv_glob var)
    set(patterns)
    foreach(dir IN LISTS ARGN)
        list(APPEND patterns ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    endforeach()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
    set(${var} ${found} PARENT_SCOPE)
endfunction()
