# Backup and restore of the data files: the copy logic and the frmBackup dialog.
target_sources(brivex_core PRIVATE src/extras/Backup.cpp)
target_sources(brivex_ui PRIVATE src/extras/frmBackup.cpp)

if(BRIVEX_TESTS)
  brivex_core_test(backup_core_test tests/extras/backup_core_test.cpp)
  brivex_test(backup_window_test tests/extras/backup_window_test.cpp)
endif()
