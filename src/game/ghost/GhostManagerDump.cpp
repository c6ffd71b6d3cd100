// The database as a SpreadsheetML workbook: one sheet of PIN players, one of
// guest runs per course, the last plays and the output status.
#include <cstdio>
#include <sstream>

#include "common/Config.h"
#include "common/ExcelXMLExporter.h"
#include "game/CarParts.h"
#include "game/Game.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "system/PlatformSetting.h"

namespace {

// Collects one sheet's Table element as text. The constructor opens the element and finish()
// closes it, so finish() is called once, after the last row. Cells carry no column number: a value
// lands under its title only by the order in which it is written, so every row has to write the
// same cells in the same order as the headers.
class clTable {
public:
    clTable() {
        m_out << "  <Table x:FullColumns=\"1\"\n   x:FullRows=\"1\" ss:DefaultColumnWidth=\"130\" "
                 "ss:DefaultRowHeight=\"13.5\">\n";
    }
    // Style id s21 is the one dump() registers with kHeaderStyle, so the two must stay the same.
    void headerRow(const std::vector<std::string>& cells) {
        m_out << "   <Row ss:AutoFitHeight=\"0\" ss:StyleID=\"s21\">\n";
        for (const std::string& c : cells) text(c);
        m_out << "   </Row>\n";
    }
    void beginRow() { m_out << "   <Row ss:AutoFitHeight=\"0\">\n"; }
    void endRow() { m_out << "   </Row>\n"; }
    // The indent changes only the white space in front of the Cell tag, not the cell's content.
    void text(const std::string& t, int indent = 4) {
        m_out << std::string(size_t(indent), ' ') << "<Cell><Data ss:Type=\"String\">" << t
              << "</Data></Cell>\n";
    }
    // The value goes through the stream's own formatting, where a byte-sized type would come out
    // as a character. Callers therefore widen such fields with unsigned() or int() first: a byte
    // holding 65 must be written as 65, not as A.
    template <class T>
    void number(T v) {
        m_out << "    <Cell><Data ss:Type=\"Number\">" << v << "</Data></Cell>\n";
    }
    std::string finish() {
        m_out << "  </Table>\n";
        return m_out.str();
    }

private:
    std::ostringstream m_out;
};

// The id's operator<< is a member taking the stream as its argument, so it is called on the id
// instead of being written as o << id.
std::string Str(const clGhostId& id) {
    std::ostringstream o;
    id.operator<<(o);
    return o.str();
}

std::string Str(const stGhostDate& d) {
    std::ostringstream o;
    o << d.get();
    return o.str();
}

// The format must hold exactly one %s. snprintf cuts the result at 127 bytes plus the terminator,
// so a longer title is shortened and does not run past the buffer.
std::string Fmt(const char* format, const char* text) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, text);
    return buf;
}

// The same for a format with exactly one %d, used for the index in the field titles: j = 3 turns
// m_custom[%d].m_count into m_custom[3].m_count.
std::string Fmt(const char* format, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// A car from a file may be any byte: only values of the enumeration are handed on.
const char* CarName(int car) { return clGame::GetCarIdName(enGameCarId(car < 0 ? 0 : (car > 9 ? 9 : car))); }

// Gives one asterisk per digit up to the first -1, which ends a PIN shorter than 12 digits, so the
// sheet shows the length but not the digits. Four digits followed by -1 give ****. The int8_t cast
// makes the end marker compare equal to -1 whatever the signedness of the stored type.
std::string MaskedPin(const tdPinCode& pin) {
    std::string s;
    for (int i = 0; i < 12 && int8_t(pin[i]) != -1; ++i) s += '*';
    return s;
}

// Packs the seven dress parts into one string so that they take a single column per car.
std::string DressText(const stGhostDress& d) {
    return std::string("Aero:") + CarParts::GetAeroIdName(d.aero()) +
           " Fin:" + CarParts::GetFinIdName(d.fin()) + " Wing:" + CarParts::GetWingIdName(d.wing()) +
           " Bonnet:" + CarParts::GetBonnetIdName(d.bonnet()) +
           " Color:" + CarParts::GetBodyColorIdName(d.color()) +
           " Vinyl:" + CarParts::GetVinylIdName(d.vinyl()) + " Wheel:" + CarParts::GetWheelIdName(d.wheel());
}

// The titles of the first 16 columns: [0] goes to the readable header row and [1] to the row
// naming the source of the value. The order has to follow the first 16 cells PinSheet() writes per
// record; nothing checks this, so a column is added or moved in both places.
const char* const kPinTitles[16][2] = {
    {"ファイル", "GetGhostFileName(...)"},
    {"バージョン", "m_header.m_version"},
    {"プレイヤーID", "m_header.m_id"},
    {"PIN", "m_pin"},
    {"プレイした回数", "m_history.m_count"},
    {"最終プレイ日時", "m_history.m_date"},
    {"前回使用車種", "m_history.m_car"},
    {"コンティニューしたかどうか", "m_history.m_check"},
    {"友達総数", "m_mate_sum"},
    {"抽出の寿命", "m_life_time"},
    {"写真使用許諾", "m_photo.m_active"},
    {"一度でも撮影したか", "m_photo.m_make"},
    {"フレームＩＤ", "m_photo.m_camera_frame"},
    {"写真ファイル名", "GetPhotoFileName(...)"},
    {"ダミーＩＤ", "m_dummy"},
    {"星", "m_star"},
};

// The titles of all 16 columns of a guest sheet, in the order NonPinSheet() writes its cells.
// Guests have one trail and one custom each, so no per-course or per-car columns follow.
const char* const kNonPinTitles[16][2] = {
    {"ファイル", "GetGhostFileName(...)"},
    {"バージョン", "m_header.m_version"},
    {"プレイヤーID", "m_header.m_id"},
    {"最終プレイ日時", "m_history.m_date"},
    {"前回使用車種", "m_history.m_car"},
    {"コンティニューしたかどうか", "m_history.m_check"},
    {"抽出の寿命", "m_life_time"},
    {"写真使用許諾", "m_photo.m_active"},
    {"一度でも撮影したか", "m_photo.m_make"},
    {"フレームＩＤ", "m_photo.m_camera_frame"},
    {"写真ファイル名", "GetPhotoFileName(...)"},
    {"スキル値", "m_trail.m_skill"},
    {"タイム", "m_trail.m_time"},
    {"トレイル名", "GetTrailFileName(...)"},
    {"ボディカラー", "m_custom.m_dress.m_color"},
    {"星", "m_star"},
};

// Writes two header rows and then one row per player. A row has 52 cells: 16 fixed ones, 3 for
// each of the 4 courses and 3 for each of the 8 cars. The header loops and the record loops must
// keep the same nesting and order.
std::string PinSheet(const tdGhostPinTable& table) {
    clTable t;
    std::vector<std::string> h1, h2;
    for (const auto& p : kPinTitles) {
        h1.push_back(p[0]);
        h2.push_back(p[1]);
    }
    // Trails are indexed 0..3 while course numbers run 1..4, hence k + 1 for the name and plain k
    // in the field title.
    for (int k = 0; k < 4; ++k) {
        const char* course = nsGhostData::CourseName(k + 1);
        h1.push_back(Fmt("スキル値：%s", course));
        h1.push_back(Fmt("タイム：%s", course));
        h1.push_back(Fmt("トレイル名：%s", course));
        h2.push_back(Fmt("m_trail[%d].m_skill", k));
        h2.push_back(Fmt("m_trail[%d].m_time", k));
        h2.push_back("GetTrailFileName(...)");
    }
    // m_custom[j] belongs to car j + 1, the same mapping by which the opponent choice reads
    // m_custom[car - 1].
    for (int j = 0; j < 8; ++j) {
        const char* car = CarName(j + 1);
        h1.push_back(Fmt("使用回数：%s", car));
        h1.push_back(Fmt("カスタム進行度：%s", car));
        h1.push_back(Fmt("カスタムパーツ：%s", car));
        h2.push_back(Fmt("m_custom[%d].m_count", j));
        h2.push_back(Fmt("m_custom[%d].m_progress", j));
        h2.push_back(Fmt("m_custom[%d].m_dress", j));
    }
    t.headerRow(h1);
    t.headerRow(h2);
    for (const auto& e : table) {
        const stGhostPinPlayerData& r = e.second;
        const clGhostId& id = r.m_header.m_id;
        t.beginRow();
        // PIN players' ghost and photo names are built with course 0, guests' with their course
        // 1..4.
        t.text(nsGhostData::GetGhostFileName(id, 0));
        t.number(unsigned(r.m_header.m_version));
        t.text(Str(id));
        t.text(MaskedPin(r.m_pin), 5);
        t.number(unsigned(r.m_history.m_count));
        t.text(Str(r.m_history.m_date));
        t.text(CarName(r.m_history.m_car));
        t.number(unsigned(r.m_history.m_check != 0));
        char sum[64];
        // Both sums share one text cell, for example 12(exclude dummy:9).
        std::snprintf(sum, sizeof sum, "%d(exclude dummy:%d)", r.GetMateSum(false), r.GetMateSum(true));
        t.text(sum);
        t.number(unsigned(r.m_life_time));
        t.number(unsigned(r.m_photo.m_active != 0));
        t.number(unsigned(r.m_photo.m_make != 0));
        t.number(int(r.m_photo.m_camera_frame));
        t.text(nsGhostData::GetPhotoFileName(id, 0));
        t.text(Str(r.m_dummy));
        t.number(unsigned(r.m_star));
        for (int k = 0; k < 4; ++k) {
            // Read as a signed byte, so a stored 0xFF appears as -1 and not as 255.
            t.number(int(int8_t(r.m_trail[k].m_skill)));
            t.number(r.m_trail[k].m_time);
            // Unlike the photo, the trail has a name for each course, so the course number is
            // passed here.
            t.text(nsGhostData::GetTrailFileName(id, k + 1));
        }
        for (int j = 0; j < 8; ++j) {
            t.number(unsigned(r.m_custom[j].m_count));
            t.number(unsigned(r.m_custom[j].m_progress));
            t.text(DressText(r.m_custom[j].m_dress));
        }
        t.endRow();
    }
    return t.finish();
}

// The course, 1..4, serves only to build the file names. The records are taken from the table as
// given, so the caller must pass the table that belongs to the same course.
std::string NonPinSheet(const tdGhostNonPinTable& table, int course) {
    clTable t;
    std::vector<std::string> h1, h2;
    for (const auto& p : kNonPinTitles) {
        h1.push_back(p[0]);
        h2.push_back(p[1]);
    }
    t.headerRow(h1);
    t.headerRow(h2);
    for (const auto& e : table) {
        const stGhostNonPinPlayerData& r = e.second;
        const clGhostId& id = r.m_header.m_id;
        t.beginRow();
        t.text(nsGhostData::GetGhostFileName(id, course));
        t.number(unsigned(r.m_header.m_version));
        t.text(Str(id));
        t.text(Str(r.m_history.m_date));
        t.text(CarName(r.m_history.m_car));
        t.number(unsigned(r.m_history.m_check != 0));
        t.number(unsigned(r.m_life_time));
        t.number(unsigned(r.m_photo.m_active != 0));
        t.number(unsigned(r.m_photo.m_make != 0));
        t.number(int(r.m_photo.m_camera_frame));
        t.text(nsGhostData::GetPhotoFileName(id, course));
        t.number(int(int8_t(r.m_trail.m_skill)));
        t.number(r.m_trail.m_time);
        t.text(nsGhostData::GetTrailFileName(id, course));
        // Only the body colour is shown for a guest, not the full text of DressText().
        t.text(CarParts::GetBodyColorIdName(r.m_custom.m_dress.color()));
        t.number(unsigned(r.m_star));
        t.endRow();
    }
    return t.finish();
}

// Writes one row per entry of the map, in ascending key order. The key is a course index from 0,
// so CourseName() gets it plus one.
std::string LastSheet(const std::map<int, stGhostLastPlayData>& table) {
    clTable t;
    t.headerRow({"生成されたステージ", "参照先ID", "PIN使用プレイヤーか", "分身データを作成したPCB ID",
                 "保存した日付"});
    t.headerRow({"map->first", "m_id", "m_is_player", "m_pcb", "m_date"});
    for (const auto& e : table) {
        t.beginRow();
        t.text(nsGhostData::CourseName(e.first + 1));
        t.text(Str(e.second.m_id));
        t.number(unsigned(e.second.m_is_player));
        t.number(int(int8_t(e.second.m_pcb)));
        t.text(Str(e.second.m_date));
        t.endRow();
    }
    return t.finish();
}

// A sheet with a single data row. Without a configuration object its three cells are written empty
// and not left out, which keeps the serial number and the output time under their titles.
std::string StatusSheet() {
    clTable t;
    t.headerRow({"ROMバージョン", "ROMリビジョン", "ROM生成日時", "S/N", "出力日時"});
    t.headerRow({"clConfig::getVersionString()", "clConfig::getRevisionString()",
                 "clConfig::getReleaseDate()", "nsPlatformSetting::Get().serial_number", "clDateTime"});
    const clConfig* cfg = clConfig::getInstance();
    const std::string& serial = nsPlatformSetting::Get().serial_number;
    t.beginRow();
    t.text(cfg ? cfg->getVersionString() : std::string());
    t.text(cfg ? cfg->getRevisionString() : std::string());
    t.text(cfg ? cfg->getReleaseDate() : std::string());
    t.text(serial.empty() ? std::string("------ ------") : serial);
    t.text(clDateTime().toString());
    t.endRow();
    return t.finish();
}

// The inner elements of a style only; the style's id is given separately when dump() registers it.
const char* const kDefaultStyle =
    "   <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Center\"/>\n"
    "   <Borders/>\n"
    "   <Font ss:FontName=\"ＭＳ Ｐゴシック\" x:CharSet=\"128\" x:Family=\"Modern\" ss:Size=\"11\"/>\n"
    "   <Interior/>\n"
    "   <NumberFormat/>\n"
    "   <Protection/>\n";
const char* const kHeaderStyle =
    "   <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Center\"/>\n"
    "   <Font ss:FontName=\"ＭＳ Ｐゴシック\" x:CharSet=\"128\" x:Family=\"Modern\" ss:Size=\"11\" "
    "ss:Bold=\"1\"/>\n"
    "   <Interior ss:Color=\"#CCFFFF\" ss:Pattern=\"Solid\"/>\n";

}  // namespace

// Styles are registered first, then the sheets are added in the order they are to appear, and
// Dump() writes the book and supplies the result. The path is used only in that last step.
bool clGhostManager::dump(const char* path) const {
    clExcelXMLExporter book;
    clExcelXMLExporter::stHeader header;
    header.created = clDateTime();
    header.author = "w726";
    header.lastAuthor = "w726";
    header.company = "KRV";
    header.version = "1.0";
    book.SetHeader(header);
    book.AddStyle("Default", kDefaultStyle);
    book.AddStyle("s21", kHeaderStyle);
    // The sheet text is a temporary string, which stays alive until the AddSheet call has
    // returned.
    book.AddSheet("Use PIN", PinSheet(pinTable()).c_str(), nullptr);
    // Here c is the course number 1..4 for names, and c - 1 the index of that course's table.
    // NonPinSheet() gets both, and they must agree.
    for (int c = 1; c <= 4; ++c)
        book.AddSheet(Fmt("Not Use PIN-%s", nsGhostData::CourseName(c)).c_str(),
                      NonPinSheet(nonPinTable(c - 1), c).c_str(), nullptr);
    book.AddSheet("Last Play", LastSheet(lastTable()).c_str(), nullptr);
    book.AddSheet("Output Status", StatusSheet().c_str(), nullptr);
    return book.Dump(path);
}
