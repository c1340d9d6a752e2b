// A plug-in that loads but exports no principal class, for the loader's failure paths.
extern "C" int quorvel_test_plug_in_without_class() { return 0; }
