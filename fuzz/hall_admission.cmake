# The table service's admission: hellos, the pace, waiting connections, frames cut
# anywhere and hang-ups, with an honest newcomer that must get in.
penta_add_fuzzer(hall_admission_fuzz SOURCES hall_admission_fuzz.cpp LIBS penta_hall_net)
