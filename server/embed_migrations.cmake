# Writes OUTPUT, a C++ source holding every migration of the tracks given in
# TRACKS ("name=folder;..."), in file-name order, so that the service carries
# its schema with it.
file(WRITE ${OUTPUT}.tmp "// Generated from the SQL migrations; do not edit.\n#include \"server/gateway/migrations.h\"\n\nnamespace quorvel::server {\n\nconst std::vector<Migration>& embeddedMigrations()\n{\n    static const std::vector<Migration> migrations{\n")
foreach(track_entry ${TRACKS})
  string(REPLACE "=" ";" track_parts ${track_entry})
  list(GET track_parts 0 track)
  list(GET track_parts 1 folder)
  file(GLOB files ${folder}/*.sql)
  list(SORT files)
  foreach(file ${files})
    get_filename_component(name ${file} NAME)
    file(READ ${file} sql)
    file(APPEND ${OUTPUT}.tmp "        {\"${track}\", \"${name}\", R\"quorvel_sql(${sql})quorvel_sql\"},\n")
  endforeach()
endforeach()
file(APPEND ${OUTPUT}.tmp "    };\n    return migrations;\n}\n\n} // namespace quorvel::server\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
