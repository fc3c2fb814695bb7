# The hardening flags Debian 12 builds its packages with (dpkg-buildflags' defaults):
# stack protector, fortified libc calls, format-string errors, position-independent
# executables and full RELRO. Applies to every target defined after this file is included.
if(NOT KIVO_HARDENING)
  return()
endif()

# -fPIE rather than CMake's POSITION_INDEPENDENT_CODE: that builds the static libraries -fPIC, whose
# thread-locals then reach the dynamic loader (__tls_get_addr) and make ld.so a NEEDED library.
add_compile_options(-fPIE -fstack-protector-strong -Wformat -Werror=format-security)
# _FORTIFY_SOURCE needs the optimiser: without it glibc warns, and the warnings are errors here.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>" "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
add_link_options(-pie -Wl,-z,relro,-z,now)
