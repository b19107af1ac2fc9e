#include "sales/logic/quick_add.h"

#include <algorithm>

namespace pos::sales {

int moved_selection(int index, int step, int count) {
  if (count <= 0) return index;
  if (index < 0) return 0;
  // Backward moves only stop at the first card: an index left beyond a shorter new list
  // stays beyond it until the moves bring it back.
  return step < 0 ? std::max(0, index + step) : std::min(count - 1, index + step);
}

QString shortcuts_help_text() {
  return QString::fromUtf8(
      "\n"
      "اختصارات لوحة المفاتيح للبيع السريع:\n"
      "\n"
      "═══ البحث والتنقل بين المنتجات ═══\n"
      "F1          - مسح البحث والتركيز على الحقل\n"
      "Up Arrow    - منتج أعلى (صف كامل)\n"
      "Down Arrow  - منتج أسفل (صف كامل)\n"
      "Left Arrow  - منتج يسار\n"
      "Right Arrow - منتج يمين\n"
      "Enter       - اختيار المنتج المحدد\n"
      "\n"
      "═══ التنقل والتعديل في السلة ═══\n"
      "Up Arrow    - الصعود للمنتج السابق\n"
      "Down Arrow  - النزول للمنتج التالي\n"
      "Enter       - تعديل الكمية والسعر\n"
      "Delete      - حذف المنتج المحدد\n"
      "\n"
      "═══ أزرار F ═══\n"
      "F1      - التركيز على البحث + مسح\n"
      "F2      - حذف المنتج من السلة\n"
      "F3      - إرجاع منتجات\n"
      "F4      - تغيير العميل\n"
      "F5      - حفظ الفاتورة\n"
      "F12     - طباعة الفاتورة\n"
      "F6      - عرض هذه القائمة\n"
      "\n"
      "═══ تطبيق Ctrl ═══\n"
      "Ctrl+C           - مسح السلة بالكامل\n"
      "Ctrl+P           - طباعة الفاتورة\n"
      "Ctrl+Shift+A     - إضافة أول منتج\n"
      "Ctrl+1-9         - إضافة منتج معين\n"
      "\n"
      "═══ أخرى ═══\n"
      "Delete - حذف المنتج من السلة\n"
      "+ زر   - زيادة الكمية\n"
      "- زر   - تقليل الكمية\n"
      "\n"
      "═══ مثال سريع ═══\n"
      "1. اكتب باركود أو اسم منتج\n"
      "2. استخدم الأسهم للتنقل بين المنتجات\n"
      "3. اضغط Enter عند اختيار المنتج\n"
      "4. أدخل الكمية والسعر في النافذة\n"
      "5. اضغط تأكيد\n"
      "6. انقر على منتج في السلة ثم Enter لتعديل أو Delete لحذف\n"
      "7. اضغط F5 لحفظ الفاتورة\n"
      "        ");
}

}  // namespace pos::sales
