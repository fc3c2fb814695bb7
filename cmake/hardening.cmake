# The hardening flags Debian 12 builds its packages with (dpkg-buildflags' defaults):
# stack protector, fortified libc calls, format-string errors, position-independent
# executables and full RELRO (on Windows, PE's own). Applies to every target defined after this file is included.
if(NOT KIVO_HARDENING)
  return()
endif()

if(WIN32)
  # PE has no RELRO: the image is relocatable with a high-entropy base and its data not executable. The
  # stack protector must reach the link too, which brings mingw-w64's libssp in.
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options(-fstack-protector-strong -Wl,--dynamicbase,--high-entropy-va,--nxcompat)
  return()
endif()

# -fPIE rather than CMake's POSITION_INDEPENDENT_CODE: that builds the static libraries -fPIC, whose
# thread-locals then reach the dynamic loader (__tls_get_addr) and make ld.so a NEEDED library.
add_compile_options(-fPIE -fstack-protector-strong -Wformat -Werror=format-security)
# _FORTIFY_SOURCE needs the optimiser: without it glibc warns, and the warnings are errors here.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>" "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
add_link_options(-pie -Wl,-z,relro,-z,now)
