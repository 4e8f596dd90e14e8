// A library that carries only a version block, for the version-reading tests.
