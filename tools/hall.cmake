# The stand-in game hall: table server, computer opponent and the host program.
add_subdirectory(server)
add_subdirectory(ai)
add_subdirectory(brain)
if(WIN32)
  add_subdirectory(host)
endif()
