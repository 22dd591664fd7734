# cmake --install: the executable and its check, where the query definition
# files can lie beside them, and the README with the example.
#
# The tool reads its query definition files from the folder of its own
# executable, found through the real path (symbolic links resolved). On
# Windows that folder is bin/. Elsewhere the executable goes to lib/seltobat/,
# the folder for the query definition files, and bin/seltobat is a relative
# symbolic link to it: called as bin/seltobat, it reads
# lib/seltobat/seltobat.<DBSYS>.INI.
include(GNUInstallDirs)

# seltobat-check reads the same files: seltobat.<DBSYS>.INI beside its own
# real executable.
if(WIN32)
  install(TARGETS seltobat seltobat-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  install(TARGETS seltobat seltobat-check RUNTIME DESTINATION lib/seltobat)
  install(CODE [[
    set(bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
    file(MAKE_DIRECTORY "${bin}")
    foreach(exe seltobat seltobat-check)
      message(STATUS "Installing: ${bin}/${exe} -> ../lib/seltobat/${exe}")
      file(CREATE_LINK ../lib/seltobat/${exe} "${bin}/${exe}" SYMBOLIC)
    endforeach()
  ]])
endif()

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES examples/KARMODINE.INI examples/seltobat.SQLITE.INI examples/customers.sql
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
