#!/usr/bin/env bash
# Runs the store's kill and two-process tests over and over: every round kills writers at other
# moments. Usage: tools/soak_btree_store.sh [ROUNDS] (default 200), after building build/.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-200}
./build/bin/storage_tests --gtest_filter='BTreeStoreCrashTest.*:RollbackJournalTest.*' \
    --gtest_repeat="$rounds" --gtest_break_on_failure --gtest_brief=1
