# The hardening Debian builds its packages with (dpkg-buildflags, hardening=+all minus the optional
# ones): stack protector, fortified libc calls, format-string errors, position-independent
# executables and full RELRO. Applies to every target defined after this file is included.
if(NOT KIVO_HARDENING)
  return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# _FORTIFY_SOURCE needs the optimiser: without it glibc warns, and the warnings are errors here.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>" "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
add_link_options(-Wl,-z,relro,-z,now)
