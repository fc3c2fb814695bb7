# cmake -DVERSION=… -DNAME=… -DDIR=<source> -P check-versions.cmake   (ctest: versions)
# package.json, its lock file and the package's changelog carry the version and the package name
# CMakeLists.txt sets; everything else is generated from it.
foreach(file package.json package-lock.json)
  file(READ "${DIR}/${file}" json)
  string(JSON name GET "${json}" name)
  string(JSON version GET "${json}" version)
  if(NOT name STREQUAL NAME OR NOT version STREQUAL VERSION)
    message(FATAL_ERROR "${file} says ${name} ${version}; CMakeLists.txt says ${NAME} ${VERSION}")
  endif()
endforeach()
string(JSON root_version GET "${json}" packages "" version)
if(NOT root_version STREQUAL VERSION)
  message(FATAL_ERROR "package-lock.json's root package says ${root_version}; CMakeLists.txt says ${VERSION}")
endif()

# The newest entry is the first line: "<name> (<version>) <distribution>; urgency=…".
file(STRINGS "${DIR}/packaging/changelog" top LIMIT_COUNT 1)
if(NOT top MATCHES "^${NAME} \\(${VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with \"${top}\"; add an entry for ${NAME} ${VERSION}")
endif()
message(STATUS "package.json, package-lock.json, packaging/changelog: ${NAME} ${VERSION}")
