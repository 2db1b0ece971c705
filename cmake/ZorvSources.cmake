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

# zorv_autogen_follows_sources(<target>): run moc again whenever the target's
# list of files changes. Moc's step only follows the files it has seen, so a
# header with Q_OBJECT added to a folder would be found by the glob but not by
# moc in an existing build folder, and the link would fail on its vtable.
# Removing the step's time stamp when the list changes makes it run again.
function(zorv_autogen_follows_sources target)
    get_target_property(sources ${target} SOURCES)
    string(JOIN "\n" content ${sources})
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    set(previous "")
    if(EXISTS ${list_file})
        file(READ ${list_file} previous)
    endif()
    if(NOT previous STREQUAL content)
        file(WRITE ${list_file} "${content}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()
