# cmake --install: the executable, where its query definition files can lie
# beside it, and the README with the example.
#
# The tool reads its query definition files from the folder of its own
# executable, found through the real path (symbolic links resolved). On
# Windows that folder is bin/. Elsewhere the executable goes to lib/seltobat/,
# the folder for the query definition files, and bin/seltobat is a relative
# symbolic link to it: called as bin/seltobat, it reads
# lib/seltobat/seltobat.<DBSYS>.INI.
include(GNUInstallDirs)

if(WIN32)
  install(TARGETS seltobat RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  install(TARGETS seltobat RUNTIME DESTINATION lib/seltobat)
  install(CODE [[
    set(bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
    file(MAKE_DIRECTORY "${bin}")
    message(STATUS "Installing: ${bin}/seltobat -> ../lib/seltobat/seltobat")
    file(CREATE_LINK ../lib/seltobat/seltobat "${bin}/seltobat" SYMBOLIC)
  ]])
endif()

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES examples/KARMODINE.INI examples/seltobat.SQLITE.INI examples/customers.sql
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
