# tw_library(NAME DIR DEPS...): a static library of every source under DIR.
# Sources are globbed so that adding a component needs no build edit; an area
# with no sources yet is an interface library.
function(tw_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
  tw_record_library(${name} ${dir} ${ARGN})
endfunction()

# tw_record_library(NAME DIR DEPS...): remembers which folder a library is built
# from and what it links, for the include-direction test (cmake/check_includes.cmake).
# DIR is "-" for a library with no sources of its own.
function(tw_record_library name dir)
  if(NOT dir STREQUAL "-")
    get_filename_component(dir ${dir} ABSOLUTE)
  endif()
  string(REPLACE ";" "," deps "${ARGN}")
  set_property(GLOBAL APPEND PROPERTY TW_LIBRARIES "${name}|${dir}|${deps}")
endfunction()
