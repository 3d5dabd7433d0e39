/*
 * Maps the key names of measurement files to the value slot numbers of each measurement kind.
 * Small builder functions make the lists, some by deriving one kind's list from another's, and
 * AllLists joins them once into a map that stays unchanged afterwards. ValueKeys picks a list by
 * kind and ValueKeyNumber searches it, so one key can mean different slots in different kinds. Two
 * keys of a list may share a slot, but a key should occur only once per list, because the search
 * stops at the first match.
 */
#include "records/value_keys.h"

#include <map>
#include <span>

namespace quarin::records {
namespace {

using KeyList = std::vector<ValueKey>;

// Keeps the entries in the order written and checks nothing: repeated numbers are passed on as
// they are, which the lists with two names for one slot rely on.
KeyList List(std::initializer_list<std::pair<const char16_t*, int>> entries) {
    KeyList list;
    for (const auto& [key, nr] : entries)
        list.push_back({QString::fromUtf16(key), nr});
    return list;
}

// Kinds 302 and 402.
KeyList FlueGas402() {
    // The lists of kinds 422 and 421 are derived from this one by number, so a change here reaches
    // them too. A new entry up to 45 also appears in 422, and one from 4 to 44 appears twice in
    // 421. Number 21 is free here because 422 puts its own key there.
    return List({{u"FG_FUEL", 3},   {u"FG_TVL", 4},      {u"FG_O2VL", 5},     {u"FG_TG", 6},
                 {u"FG_O2", 7},     {u"FG_CO", 8},       {u"FG_CO_0", 9},     {u"FG_CO_MGB", 10},
                 {u"FG_NO", 11},    {u"FG_NOX_MGB", 12}, {u"FG_CO2", 13},     {u"FG_QA", 14},
                 {u"FG_ETA", 15},   {u"FG_TTAU", 16},    {u"FG_LAMBDA", 17},  {u"FG_PD", 18},
                 {u"FG_P", 19},     {u"FG_TK", 20},      {u"FG_RZ1", 22},     {u"FG_RZ2", 23},
                 {u"FG_RZ3", 24},   {u"FG_RZM", 25},     {u"FG_OEL", 26},     {u"FG_CO_DONE", 30},
                 {u"FG_O2_CO", 31}, {u"FG_CO_CO", 32},   {u"FG_CO_0_CO", 33}, {u"FG_R_DONE", 40},
                 {u"FG_O2R", 41},   {u"FG_COR", 42},     {u"FG_TR", 43},      {u"FG_PR", 44},
                 {u"FG_VOK", 45},   {u"FG_VGI", 46},     {u"FG_CO_N", 47},    {u"FG_U_qA", 48}});
}

// Kind 422: the 402 list with the reference oxygen at 21 and without the
// block E values.
KeyList FlueGas422() {
    KeyList list;
    for (const ValueKey& k : FlueGas402()) {
        // Drops FG_VGI, FG_CO_N and FG_U_qA, the entries 46 to 48 of the 402 list.
        if (k.nr > 45)
            continue;
        list.push_back(k);
        // The extra key is hooked to entry 20 to keep the list in number order. If the 402 list
        // lost its number 20, FG_O2BEZ would silently be missing here.
        if (k.nr == 20)
            list.push_back({QStringLiteral("FG_O2BEZ"), 21});
    }
    return list;
}

// Kind 421: the stage keys carry "_M1" and "_M2" (Nr + 60); the instrument
// names the second stage's NOx mass concentration "FG_NO_MGB_M2".
KeyList TwoStage421() {
    KeyList list = {{QStringLiteral("FG_FUEL"), 3}};
    KeyList stage;
    for (const ValueKey& k : FlueGas402()) {
        // Leaves out FG_FUEL (3) and FG_VOK (45), which belong to the whole measurement and are
        // added once without a suffix, as well as 46 to 48, which this kind does not take over.
        if (k.nr >= 4 && k.nr <= 44)
            stage.push_back(k);
    }
    for (const ValueKey& k : stage)
        list.push_back({k.key + QStringLiteral("_M1"), k.nr});
    list.push_back({QStringLiteral("FG_VOK"), 45});
    for (const ValueKey& k : stage) {
        // Only the second stage gets the other name: slot 12 is "FG_NOX_MGB_M1", but slot 72 is
        // "FG_NO_MGB_M2". The test goes by number, so it depends on FG_NOX_MGB staying at 12 in
        // the 402 list.
        const QString key = k.nr == 12 ? QStringLiteral("FG_NO_MGB") : k.key;
        // The first stage fills 4 to 44 and the second 64 to 104, so the two never meet and 45
        // stays free for FG_VOK. FG_TG_M2, for example, is 6 + 60 = 66.
        list.push_back({key + QStringLiteral("_M2"), k.nr + 60});
    }
    return list;
}

KeyList Regulation423() {
    // FG_PR and FG_PZ are two names for slot 20. The numbers are this kind's own and not those of
    // the 402 list: FG_CO2 is 15 here but 13 there, so neither list can stand in for the other.
    return List(
        {{u"FG_MW", 1},          {u"FG_FUEL", 3},     {u"FG_TVL", 4},       {u"FG_TG", 6},
         {u"FG_O2", 7},          {u"FG_CO", 8},       {u"FG_CO_0", 9},      {u"FG_CO_MGB", 10},
         {u"FG_NO", 11},         {u"FG_NOX_MGB", 12}, {u"FG_U_CO_MGB", 13}, {u"FG_U_NOX_MGB", 14},
         {u"FG_CO2", 15},        {u"FG_QA", 16},      {u"FG_ETA", 17},      {u"FG_TTAU", 18},
         {u"FG_LAMBDA", 19},     {u"FG_PR", 20},      {u"FG_PZ", 20},       {u"FG_P", 21},
         {u"FG_O2BEZ", 22},      {u"FG_VGI", 25},     {u"FG_CO_N", 26},     {u"FG_NO_N", 27},
         {u"FG_NOx_N", 28},      {u"FG_U_qA", 29},    {u"FG_NO_N_1", 30},   {u"FG_NOx_N_1", 31},
         {u"FG_U_NOX_MGB_1", 32}});
}

using SingleKey = std::pair<const char16_t*, int>;

// The keys of single measurements 1 to 3 carry "_M1" ... "_M3"; their
// numbers start at `firstBase` and lie `stride` apart.
void AppendSingleKeys(KeyList& list, std::span<const SingleKey> single, int firstBase, int stride) {
    for (int i = 1; i <= 3; ++i) {
        // With a first base of 15 and a stride of 10 the blocks start at 15, 25 and 35, so
        // FG_O2_M2 with offset 1 is 26. Every offset must be smaller than the stride, or keys of
        // one measurement would land in the slots of the next.
        const int base = firstBase + stride * (i - 1);
        for (const auto& [key, offset] : single) {
            list.push_back({QString::fromUtf16(key) + QStringLiteral("_M") + QString::number(i),
                            base + offset});
        }
    }
}

// Kinds 303 and 403 up to the third single measurement.
KeyList Automatic(int fuelNr) {
    KeyList list = List({{u"FG_TK", 3},
                         {u"FG_RZM", 4},
                         {u"FG_TVL", 5},
                         {u"FG_TG", 6},
                         {u"FG_O2", 8},
                         {u"FG_CO", 9},
                         {u"FG_ETA", 10},
                         {u"FG_QA", 11},
                         {u"FG_CO2", 12},
                         {u"FG_CO_0", 13},
                         {u"FG_LAMBDA", 14}});
    // The fuel key is the only difference between the two kinds in this shared part: slot 1 for
    // 303 and slot 2 for 403. Both are free, as the other entries start at 3.
    list.insert(list.begin(), {QStringLiteral("FG_FUEL"), fuelNr});
    constexpr SingleKey single[] = {{u"FG_TG", 0},   {u"FG_O2", 1},    {u"FG_CO", 2},
                                    {u"FG_ETA", 5},  {u"FG_QA", 6},    {u"FG_CO2", 7},
                                    {u"FG_CO_0", 8}, {u"FG_LAMBDA", 9}};
    // The last key, FG_LAMBDA_M3, gets 35 + 9 = 44, which leaves the slots from 50 on to the
    // additions of kind 403. Offsets 3 and 4 have no key, so slots such as 18 and 19 are not
    // filled by key.
    AppendSingleKeys(list, single, 15, 10);
    return list;
}

KeyList Automatic403() {
    KeyList list = Automatic(2);
    // The FG_NO and FG_NOX keys of the single measurements sit here in pairs and not in the blocks
    // of ten, since kind 303 shares those blocks and does not know these keys. FG_NO_M2, for
    // example, is 54 and lies outside the block from 25 to 34.
    const KeyList tail = List({{u"FG_NO", 50},
                               {u"FG_NOX", 51},
                               {u"FG_NO_M1", 52},
                               {u"FG_NOX_M1", 53},
                               {u"FG_NO_M2", 54},
                               {u"FG_NOX_M2", 55},
                               {u"FG_NO_M3", 56},
                               {u"FG_NOX_M3", 57},
                               {u"FG_NOX_3", 58},
                               {u"FG_TTAU", 59},
                               {u"FG_ET", 60},
                               {u"FG_DF", 61}});
    list.insert(list.end(), tail.begin(), tail.end());
    return list;
}

KeyList SolidFuel404() {
    // FG_CO_0 and FG_CO_0_P both lead to slot 10, so a file may use either name.
    return List({{u"FG_MW", 1},     {u"FG_FUEL", 2},  {u"FG_BF", 3},       {u"FG_KL", 4},
                 {u"FG_TVL", 5},    {u"FG_O2VL", 6},  {u"FG_TG", 7},       {u"FG_O2", 8},
                 {u"FG_CO", 9},     {u"FG_CO_0", 10}, {u"FG_CO_0_P", 10},  {u"FG_CO2", 11},
                 {u"FG_QA", 12},    {u"FG_ETA", 13},  {u"FG_TTAU", 14},    {u"FG_LAMBDA", 15},
                 {u"FG_PR", 16},    {u"FG_TK", 17},   {u"FG_RZ1", 18},     {u"FG_RZ2", 19},
                 {u"FG_RZ3", 20},   {u"FG_RZM", 21},  {u"FG_OEL", 22},     {u"FG_VGI", 23},
                 {u"FG_CO_CO", 24}, {u"FG_NO", 25},   {u"FG_NO_O2_0", 26}, {u"FG_NOX", 29},
                 {u"FG_DF", 30},    {u"FG_ET", 31},   {u"FG_O2BEZ", 32}});
}

// The smaller kinds: visual inspection, draught, CO ambient, the HW8 heating
// check and checklist items ("CL_" and the item number, up to the 20 items
// an instrument checklist holds).
KeyList Draught() {
    return List({{u"IP_TEX", 1}, {u"IP_PM", 2}, {u"IP_PCORR", 3}, {u"IP_RES", 4}});
}

KeyList HeatingCheck415() {
    return List({{u"FG_FUEL", 1},
                 {u"FG_QA", 2},
                 {u"FG_QA_Pt", 3},
                 {u"FG_OFV", 4},
                 {u"FG_OFV_Pt", 5},
                 {u"FG_VLV", 6},
                 {u"FG_VLV_Pt", 7},
                 {u"FG_KL", 8},
                 {u"FG_FBR", 9},
                 {u"FG_MANU", 10}});
}

KeyList ChecklistItems() {
    KeyList list;
    // The number is padded to two digits, so item 3 has the key "CL_03" and slot 3; a key written
    // "CL_3" is not found.
    for (int item = 1; item <= 20; ++item)
        list.push_back({QStringLiteral("CL_%1").arg(item, 2, 10, QChar(u'0')), item});
    return list;
}

// The HW35 kinds: 602, 603 with its three single measurements and times,
// 604.
KeyList FlueGas602() {
    // Numbers 3, 26 to 28 and 30 have no key in this kind. The gaps must stay, because closing
    // them would move the later values into other slots.
    return List({{u"FG_MW", 1},      {u"FG_FUEL", 2},    {u"FG_TVL", 4},    {u"FG_O2VL", 5},
                 {u"FG_TG", 6},      {u"FG_O2", 7},      {u"FG_CO", 8},     {u"FG_CO_0_P", 9},
                 {u"FG_CO_MGB", 10}, {u"FG_CO2", 11},    {u"FG_QA", 12},    {u"FG_ETA", 13},
                 {u"FG_TTAU", 14},   {u"FG_LAMBDA", 15}, {u"FG_PR", 16},    {u"FG_TK", 17},
                 {u"FG_RZ1", 18},    {u"FG_RZ2", 19},    {u"FG_RZ3", 20},   {u"FG_RZM", 21},
                 {u"FG_OEL", 22},    {u"FG_VGI", 23},    {u"FG_CO_CO", 24}, {u"FG_NO", 25},
                 {u"FG_NOX", 29},    {u"FG_U_qA", 31}});
}

KeyList ThreePoint603() {
    KeyList list =
        List({{u"FG_MW", 1},     {u"FG_FUEL", 2},      {u"FG_KL", 3},   {u"FG_TG", 4},
              {u"FG_TVL", 5},    {u"FG_O2", 6},        {u"FG_DF", 7},   {u"FG_CO", 8},
              {u"FG_CO_0_P", 9}, {u"FG_CO2", 11},      {u"FG_QA", 12},  {u"FG_ETA", 13},
              {u"FG_TTAU", 14},  {u"FG_LAMBDA", 15},   {u"FG_PR", 16},  {u"FG_TK", 17},
              {u"FG_RZ", 18},    {u"FG_OEL", 22},      {u"FG_VGI", 23}, {u"FG_CO_CO", 24},
              {u"FG_NO", 25},    {u"FG_NOx_O2_3", 27}, {u"FG_NOX", 29}, {u"FG_ET", 30}});
    constexpr SingleKey single[] = {{u"FG_TG", 0},   {u"FG_O2", 1},     {u"FG_CO", 2},
                                    {u"FG_CO_0", 3}, {u"FG_CO2", 4},    {u"FG_QA", 5},
                                    {u"FG_ETA", 6},  {u"FG_LAMBDA", 7}, {u"FG_TTAU", 8},
                                    {u"FG_NO", 9},   {u"FG_NOX", 10}};
    // The blocks start at 32, 44 and 56. The highest offset is 10, so FG_NOX_M3 ends them at 66,
    // below the times that start at 70; 43 and 55 remain without a key.
    AppendSingleKeys(list, single, 32, 12);
    const KeyList times = List({{u"FG_MESST1", 70}, {u"FG_MESST2", 71}, {u"FG_MESST3", 72}});
    list.insert(list.end(), times.begin(), times.end());
    return list;
}

KeyList SolidFuel604() {
    // Agrees with the list of kind 404 except that FG_CO_0 and FG_O2BEZ are absent. The two are
    // written out separately, so a change that concerns both has to be made twice.
    return List({{u"FG_MW", 1},   {u"FG_FUEL", 2},     {u"FG_BF", 3},      {u"FG_KL", 4},
                 {u"FG_TVL", 5},  {u"FG_O2VL", 6},     {u"FG_TG", 7},      {u"FG_O2", 8},
                 {u"FG_CO", 9},   {u"FG_CO_0_P", 10},  {u"FG_CO2", 11},    {u"FG_QA", 12},
                 {u"FG_ETA", 13}, {u"FG_TTAU", 14},    {u"FG_LAMBDA", 15}, {u"FG_PR", 16},
                 {u"FG_TK", 17},  {u"FG_RZ1", 18},     {u"FG_RZ2", 19},    {u"FG_RZ3", 20},
                 {u"FG_RZM", 21}, {u"FG_OEL", 22},     {u"FG_VGI", 23},    {u"FG_CO_CO", 24},
                 {u"FG_NO", 25},  {u"FG_NO_O2_0", 26}, {u"FG_NOX", 29},    {u"FG_DF", 30},
                 {u"FG_ET", 31}});
}

// The pressure kinds: only their fixed keys. The sample rows ("DP_PN" and
// "DP_P3" with a two-digit number) and what follows them depend on counts in
// the file, so the import adds those itself.
KeyList PressureStatistics(QStringView difference) {
    KeyList list = List({{u"DP_AVR", 1},
                         {u"DP_MTIME", 2},
                         {u"DP_COUNT", 3},
                         {u"DP_INTERVALL", 4},
                         {u"DP_PDIFF", 5},
                         {u"DP_PSTART", 6}});
    // Index 4 is the DP_PDIFF entry with number 5, so the order of the list above matters. Kind
    // 121 passes "DP_PDIFF_P" and then no longer knows the plain "DP_PDIFF".
    list[4].key = difference.toString();
    return list;
}

KeyList HoldTest(std::initializer_list<std::pair<const char16_t*, int>> extra) {
    KeyList list = List({{u"DP_PSTART", 1}, {u"DP_PEND", 2}, {u"DP_MTIME", 3}, {u"DP_STIME", 4}});
    // The extra keys follow the four common ones with the numbers the caller gives; an empty list
    // leaves just the four.
    const KeyList more = List(extra);
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

KeyList LeakMeasurement110() {
    // LM_PB and LM_PNOM both fill slot 2, and slot 10 has no key.
    return List({{u"LM_GAS", 1},
                 {u"LM_PB", 2},
                 {u"LM_PNOM", 2},
                 {u"LM_PP", 3},
                 {u"LM_QP", 4},
                 {u"LM_QB", 5},
                 {u"LM_V", 6},
                 {u"LM_ERR1", 7},
                 {u"LM_ERR2", 8},
                 {u"LM_ERR3", 9},
                 {u"FG_VOK", 11}});
}

KeyList CompensatedTest119() {
    return List({{u"DP_PNOM", 1},
                 {u"DP_STIME_NOM", 2},
                 {u"DP_MTIME_NOM", 3},
                 {u"DP_PSTART", 4},
                 {u"DP_PEND", 5},
                 {u"DP_TSTART", 6},
                 {u"DP_TEND", 7},
                 {u"DP_ASTART", 8},
                 {u"DP_AEND", 9},
                 {u"DP_PDIFF", 10},
                 {u"DP_PDIFF_CORR", 11},
                 {u"DP_STIME", 12},
                 {u"DP_MTIME", 13}});
}

KeyList SensorKeys(KeyList list, bool sensor) {
    if (sensor) {
        // The sensor keys have fixed numbers, so a list passed in must end at 9 or lower.
        // PressureCurve ends at 5 and leaves 6 to 9 without a key, while NominalPressureTest ends
        // at 9 and is followed directly.
        const KeyList more = List({{u"EX_SEN_ID", 10}, {u"DP_BKE", 11}});
        list.insert(list.end(), more.begin(), more.end());
    }
    return list;
}

KeyList PressureCurve(bool sensor) {
    return SensorKeys(List({{u"DP_MTIME", 1},
                            {u"DP_PSTART", 2},
                            {u"DP_PEND", 3},
                            {u"DP_PDIFF", 4},
                            {u"DP_INTERVALL", 5}}),
                      sensor);
}

KeyList NominalPressureTest(bool sensor) {
    return SensorKeys(List({{u"DP_PNOM", 1},
                            {u"DP_STIME_NOM", 2},
                            {u"DP_MTIME_NOM", 3},
                            {u"DP_STIME", 4},
                            {u"DP_MTIME", 5},
                            {u"DP_PSTART", 6},
                            {u"DP_PEND", 7},
                            {u"DP_PDIFF", 8},
                            {u"DP_INTERVALL", 9}}),
                      sensor);
}

KeyList LeakMeasurement417() {
    // LM_PB and LM_PNOM share a slot here as well, but it is 6 and not 2 as in kind 110.
    return List({{u"LM_V", 1},
                 {u"LM_MTIME", 2},
                 {u"LM_PSTART", 3},
                 {u"LM_PEND", 4},
                 {u"LM_PDIFF", 5},
                 {u"LM_PB", 6},
                 {u"LM_PNOM", 6},
                 {u"LM_Q", 7},
                 {u"LM_RES", 8},
                 {u"LM_QP", 9}});
}

std::map<int, KeyList> PressureLists() {
    // Each kind is assigned by index, so a kind entered twice would keep only the later list
    // without any notice.
    std::map<int, KeyList> lists;
    for (int kind : {101, 102, 103, 106})
        lists[kind] = PressureStatistics(u"DP_PDIFF");
    lists[121] = PressureStatistics(u"DP_PDIFF_P");
    lists[105] = List({{u"RT_STATIC", 1}, {u"RT_WORK", 2}, {u"RT_SAV", 3}, {u"RT_SAV_NULL", 4}});
    for (int kind : {109, 112, 113, 114, 115, 125, 126, 127, 129})
        lists[kind] = HoldTest({});
    // Three kinds extend the hold test by one key: 108 places its DP_PDIFF far off at 23, while
    // 116 and 117 use slot 5 under different names.
    lists[108] = HoldTest({{u"DP_PDIFF", 23}});
    lists[116] = HoldTest({{u"DP_ATYPE", 5}});
    lists[117] = HoldTest({{u"DP_LTYPE", 5}});
    lists[110] = LeakMeasurement110();
    lists[128] = LeakMeasurement110();
    lists[119] = CompensatedTest119();
    lists[122] = List({{u"DM_PSOLL", 1},
                       {u"DM_LLIMIT", 2},
                       {u"DM_ULIMIT", 3},
                       {u"DM_MTIME", 4},
                       {u"DM_COUNT", 5},
                       {u"DM_PMIN", 6},
                       {u"DM_PMAX", 7}});
    for (int kind : {201, 301, 401, 601})
        lists[kind] = PressureCurve(false);
    lists[501] = PressureCurve(true);
    // The range stops at 213 because 214 is a checklist kind, whose list is added in AllLists; 215
    // is therefore entered on its own. The 5xx kinds below follow the same pattern.
    for (int kind = 202; kind <= 213; ++kind)
        lists[kind] = NominalPressureTest(false);
    lists[215] = NominalPressureTest(false);
    lists[412] = NominalPressureTest(false);
    for (int kind = 502; kind <= 513; ++kind)
        lists[kind] = NominalPressureTest(true);
    lists[515] = NominalPressureTest(true);
    for (int kind : {217, 317, 417, 517, 617})
        lists[kind] = LeakMeasurement417();
    lists[409] = List({{u"DP_MTIME", 1}, {u"VI_RATE", 2}});
    return lists;
}

const std::map<int, KeyList>& AllLists() {
    // Built on the first call and constant from then on. Callers receive references into this map,
    // so it must not be changed after it has been built.
    static const std::map<int, KeyList> lists = [] {
        std::map<int, KeyList> all = PressureLists();
        std::map<int, KeyList> flueGas = {
            {602, FlueGas602()},
            {603, ThreePoint603()},
            {604, SolidFuel604()},
            {302, FlueGas402()},
            {402, FlueGas402()},
            {422, FlueGas422()},
            {421, TwoStage421()},
            {423, Regulation423()},
            {303, Automatic(1)},
            {403, Automatic403()},
            {404, SolidFuel404()},
            {120, List({{u"VI_RATE", 1}, {u"VI_COMM1", 2}, {u"VI_COMM2", 3}})},
            {218, Draught()},
            {318, Draught()},
            {418, Draught()},
            {518, Draught()},
            {618, Draught()},
            {310, List({{u"FG_COA", 1}})},
            {610, List({{u"FG_COA", 1}})},
            {415, HeatingCheck415()},
            {118, ChecklistItems()},
            {214, ChecklistItems()},
            {314, ChecklistItems()},
            {414, ChecklistItems()},
            {514, ChecklistItems()},
            {614, ChecklistItems()},
        };
        // A merge does not replace existing entries: if a kind stood in both maps, its pressure
        // list would win and the other would be ignored. At present no kind is in both.
        all.merge(flueGas);
        return all;
    }();
    return lists;
}

}  // namespace

const std::vector<ValueKey>& ValueKeys(int kind) {
    // Unknown kinds share this one empty list, so the returned reference is valid for them too and
    // a loop over it simply does nothing.
    static const KeyList none;
    const auto it = AllLists().find(kind);
    return it == AllLists().end() ? none : it->second;
}

std::optional<int> ValueKeyNumber(int kind, QStringView key) {
    // The comparison is exact, including letter case. The kind decides the result: "FG_VGI" gives
    // 46 for kind 402 and 25 for kind 423, and no number for kind 422.
    for (const ValueKey& k : ValueKeys(kind)) {
        if (k.key == key)
            return k.nr;
    }
    return std::nullopt;
}

}  // namespace quarin::records
