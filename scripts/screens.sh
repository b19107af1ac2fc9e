#!/usr/bin/env bash
# Pictures of the program maximised on a 1366 x 768 screen into docs/screens/: the sales page in
# Arabic and English, the back-office pages (the customers' sales log and add form, the recipe
# manager over the raw materials, the activity log, the cloud, top-up and backup settings among
# them) in Arabic, English and French, and the sales, customers, products, reports and backup
# pages in the dark look. Needs a build (build/tests/screens/)
# and Xvfb (set-up installs it).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="$ROOT/docs/screens"
mkdir -p "$OUT"
run() {
  POS_PROGRAM_DIR="$BUILD/program" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1366x768x24" "$@"
}
for lang in ar en; do
  run "$BUILD/tests/screens/sales_screens" "$lang" "$OUT/sales_1366x768_$lang.png"
done
for lang in ar en fr; do
  run "$BUILD/tests/screens/page_screens" "$lang" light "$OUT" \
    inventory suppliers customers "customers>sales_log_subtab" "customers>crm_add_customer_btn" \
    manufacturing "manufacturing>materials_tab_btn>manage_recipes_btn" activity_log_nav settings \
    settings:invoice settings:addons "settings:addons>addon_flexy" settings:backup
done
run "$BUILD/tests/screens/page_screens" ar dark "$OUT" sales customers products reports \
  settings:backup
