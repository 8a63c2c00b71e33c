# Installs the manual page (compressed where gzip is there) with the path of the bash
# completion under the prefix it is installed to: /usr/local for `make install`, /usr in the
# package. Run at install time; the CODE installed just before it sets VAMRO_MAN_SOURCE,
# VAMRO_MAN_WORK, VAMRO_MAN_DIR and VAMRO_GZIP.
file(READ "${VAMRO_MAN_SOURCE}" page)
string(REPLACE "-" "\\-" prefix "${CMAKE_INSTALL_PREFIX}")
string(REPLACE "/usr/local/share/bash\\-completion/" "${prefix}/share/bash\\-completion/" page
       "${page}")
# Each destination gets a work directory of its own: installs and packages made at once
# from one build directory (make install beside cpack) must not write or compress each
# other's page.
string(SHA256 destination "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(work "${VAMRO_MAN_WORK}/manual-page-${destination}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
set(out "${work}/vamrokonv.1")
file(WRITE "${out}" "${page}")
if(VAMRO_GZIP)
  # -n keeps the bytes the same from build to build.
  execute_process(COMMAND "${VAMRO_GZIP}" -9nf "${out}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip of the manual page failed")
  endif()
  set(out "${out}.gz")
endif()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${VAMRO_MAN_DIR}" TYPE FILE FILES "${out}")
file(REMOVE_RECURSE "${work}")
