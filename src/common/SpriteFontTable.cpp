/*
 * Numbers the characters of the bitmap fonts and provides the lookup from code to glyph. Build
 * walks a range list, appending codes so that a code's place is its glyph number, then inverts
 * that list into a two-level table; font_table pairs each such table with metrics and page images.
 * SpriteFontGlyph reads the table and SpriteFontCodes returns the list, so the two agree. The
 * order of the ranges and ideographs decides which picture cell a code gets: inserting or moving
 * one shifts the glyphs after it.
 */
#include "common/SpriteFontTable.h"

#include <cstddef>
#include <vector>

namespace {

// Both ends are included: {0x20, 0x7E} yields 95 codes. The small list adds up to the 193 glyphs
// of its font_table rows; a longer list needs a larger glyphCount there, since clSpriteFont
// rejects numbers at or past it.
struct stRange {
    uint32_t first, last;
};

// Codes of the small fonts, in glyph order.
const stRange kSmall[] = {{0x20, 0x7E},     {0xD7, 0xD7},     {0xF7, 0xF7},     {0x2019, 0x2019},
                          {0x201D, 0x201D}, {0x3000, 0x3000}, {0x30FB, 0x30FB}, {0xFF01, 0xFF01},
                          {0xFF03, 0xFF06}, {0xFF08, 0xFF58}, {0xFF5A, 0xFF5E}, {0xFFE5, 0xFFE5}};

// Codes of the large fonts: Latin, Latin-1 signs, Greek, Cyrillic,
// punctuation and symbols, kana, the ideographs below and the full-width
// forms. The ideographs are one fewer than 3009 so that the full-width yen
// sign of the small fonts is also here within the 3596 glyphs.
const stRange kLarge[] = {{0x20, 0x7E},     {0xA2, 0xA3},     {0xA7, 0xA8},
                          {0xAC, 0xAC},     {0xB0, 0xB1},     {0xB4, 0xB4},
                          {0xB6, 0xB6},     {0xD7, 0xD7},     {0xF7, 0xF7},
                          {0x391, 0x3A1},   {0x3A3, 0x3A9},   {0x3B1, 0x3C1},
                          {0x3C3, 0x3C9},   {0x401, 0x401},   {0x410, 0x44F},
                          {0x451, 0x451},   {0x2010, 0x2010}, {0x2015, 0x2016},
                          {0x2018, 0x2019}, {0x201C, 0x201D}, {0x2020, 0x2021},
                          {0x2025, 0x2026}, {0x2030, 0x2030}, {0x2032, 0x2033},
                          {0x2103, 0x2103}, {0x212B, 0x212B}, {0x2190, 0x2193},
                          {0x21D2, 0x21D2}, {0x21D4, 0x21D4}, {0x2200, 0x2200},
                          {0x2202, 0x2203}, {0x2207, 0x2208}, {0x220B, 0x220B},
                          {0x2212, 0x2212}, {0x221A, 0x221A}, {0x221D, 0x221E},
                          {0x2220, 0x2220}, {0x2227, 0x222C}, {0x2234, 0x2235},
                          {0x223D, 0x223D}, {0x2252, 0x2252}, {0x2260, 0x2261},
                          {0x2266, 0x2267}, {0x226A, 0x226B}, {0x2282, 0x2283},
                          {0x2286, 0x2287}, {0x2312, 0x2312}, {0x2500, 0x2500},
                          {0x2502, 0x2502}, {0x25A0, 0x25A1}, {0x25B2, 0x25B3},
                          {0x25BC, 0x25BD}, {0x25C6, 0x25C7}, {0x25CB, 0x25CB},
                          {0x25CE, 0x25CF}, {0x25EF, 0x25EF}, {0x2605, 0x2606},
                          {0x2640, 0x2640}, {0x2642, 0x2642}, {0x266A, 0x266A},
                          {0x266D, 0x266D}, {0x266F, 0x266F}, {0x3000, 0x3003},
                          {0x3005, 0x3015}, {0x3041, 0x3093}, {0x309B, 0x309E},
                          {0x30A1, 0x30F6}, {0x30FB, 0x30FE}, {0xFF01, 0xFF5E},
                          {0xFFE5, 0xFFE5}};

// The 3008 ideographs of the large fonts, in code order: the common kanji of
// JIS X 0208 level 1, the level-2 kanji the cabinet's own texts use (筐) and
// the first level-2 kanji to fill the block. They sit between the kana and
// the full-width forms.
const char16_t kIdeographs[] =
    u"一丁七万丈三上下不与丐丑且丕世丘丙丞両並个中丱串丶丸丹主丼丿乂乃久之乍乎乏乖乗乘乙九乞也乱乳乾亀"
    u"亂亅了予争亊事二于云互五井亘亙些亜亞亟亠亡亢交亥亦亨享京亭亮亰亳亶人什仁仂仄仆仇今介仍从仏仔仕他"
    u"仗付仙仞仟代令以仭仮仰仲件价任企伉伊伍伎伏伐休会伝伯估伴伶伸伺似伽佃但佇位低住佐佑体何佗余佚佛作"
    u"佝佳併佼使侃例侍供依侠価侭侮侯侵侶便係促俄俊俗保信俣修俳俵俸俺倉個倍倒倖候借倣値倦倫倭倶倹偉偏停"
    u"健偲側偵偶偽傍傑傘備催傭債傷傾僅働像僑僕僚僧僻儀億儒償優儲允元兄充兆兇先光克免兎児党兜入全八公六"
    u"共兵其具典兼内円冊再冒冗写冠冥冨冬冴冶冷凄准凋凌凍凝凡処凧凪凱凶凸凹出函刀刃分切刈刊刑列初判別利"
    u"到制刷券刺刻剃則削前剖剛剣剤剥副剰割創劃劇劉力功加劣助努劫励労効劾勃勅勇勉動勘務勝募勢勤勧勲勺勾"
    u"勿匁匂包化北匙匝匠匡匪匹区医匿十千升午半卑卒卓協南単博卜占卦卯印危即却卵卸卿厄厘厚原厨厩厭厳去参"
    u"又叉及友双反収叔取受叙叛叡叢口古句叩只叫召可台叱史右叶号司吃各合吉吊吋同名后吏吐向君吟吠否含吸吹"
    u"吻吾呂呆呈呉告呑周呪味呼命咋和咲咳咽哀品哉員哨哩哲唄唆唇唐唖唯唱唾啄商問啓善喉喋喚喜喝喧喪喫喬喰"
    u"営嗣嘆嘉嘗嘘嘩嘱噂噌噛器噴噸噺嚇嚢囚四回因団困囲図固国圃圏園土圧在圭地坂均坊坐坑坤坦坪垂型垢垣埋"
    u"城埜域埠埴執培基埼堀堂堅堆堕堤堪堰報場堵堺塀塁塊塑塔塗塘塙塚塞塩填塵塾境墓増墜墨墳墾壁壇壊壌壕士"
    u"壬壮声壱売壷変夏夕外夙多夜夢大天太夫央失夷奄奇奈奉奏契奔套奥奨奪奮女奴好如妃妄妊妓妖妙妥妨妬妹妻"
    u"妾姉始姐姑姓委姥姦姪姫姶姻姿威娃娘娠娩娯娼婁婆婚婦婿媒媛嫁嫉嫌嫡嬉嬢嬬嬰子孔字存孜孝孟季孤学孫宅"
    u"宇守安宋完宍宏宕宗官宙定宛宜宝実客宣室宥宮宰害宴宵家容宿寂寄寅密富寒寓寛寝察寡寧審寮寵寸寺対寿封"
    u"専射将尉尊尋導小少尖尚尤尭就尺尻尼尽尾尿局居屈届屋屍屑展属屠屡層履屯山岐岡岨岩岬岱岳岸峠峡峨峯峰"
    u"島峻崇崎崖崩嵐嵩嵯嶋嶺巌川州巡巣工左巧巨差己巳巴巷巻巽巾市布帆希帖帝帥師席帯帰帳常帽幅幌幕幡幣干"
    u"平年幸幹幻幼幽幾庁広庄庇床序底庖店庚府度座庫庭庵庶康庸廃廉廊廓廟廠延廷建廻廼廿弁弄弊弌弍式弐弓弔"
    u"引弗弘弛弟弥弦弧弱張強弼弾彊当形彦彩彪彫彬彰影役彼往征径待律後徐徒従得御復循微徳徴徹徽心必忌忍志"
    u"忘忙応忠快念忽怒怖怜思怠急性怨怪怯恋恐恒恕恢恥恨恩恭息恰恵悉悌悔悟悠患悦悩悪悲悶悼情惇惑惚惜惟惣"
    u"惨惰想惹愁愈愉意愚愛感慈態慌慎慕慢慣慧慨慮慰慶慾憂憎憐憤憧憩憲憶憾懇懐懲懸戊戎成我戒或戚戟戦戯戴"
    u"戸戻房所扇扉手才打払托扮扱扶批承技抄把抑投抗折抜択披抱抵抹押抽担拍拐拒拓拘拙招拝拠拡括拭拳拶拷拾"
    u"持指按挑挙挟挨挫振挺挽挿捉捌捕捗捜捧捨据捲捷捺捻掃授掌排掘掛掠採探接控推掩措掬掲掴掻揃描提揖揚換"
    u"握揮援揺損搬搭携搾摂摘摩摸摺撃撒撚撞撤撫播撮撰撲撹擁操擢擦擬擾支改攻放政故敏救敗教敢散敦敬数整敵"
    u"敷文斉斌斎斐斑斗料斜斡斤斥斧斬断斯新方於施旅旋族旗既日旦旧旨早旬旭旺昂昆昇昌明昏易昔星映春昧昨昭"
    u"是昼時晃晋晒晦晩普景晴晶智暁暇暑暖暗暢暦暫暮暴曇曙曜曝曲曳更書曹曽曾替最月有朋服朔朕朗望朝期木未"
    u"末本札朱朴机朽杉李杏材村杓杖杜束条杢来杭杯東杵杷松板枇析枕林枚果枝枠枢枯架柁柄柊柏某柑染柔柘柚柱"
    u"柳柴柵査柾柿栂栃栄栓栖栗校栢株栴核根格栽桁桂桃案桐桑桓桔桜桝桟桧桶梁梅梓梗梢梧梨梯械梱梶梼棄棉棋"
    u"棒棚棟森棲棺椀椅椋植椎椙椛検椴椿楊楓楕楚楠楢業楯楳極楼楽概榊榎榔榛構槌槍様槙槻槽樋樗標樟模権横樫"
    u"樵樹樺樽橋橘機橡橿檀檎櫓櫛櫨欄欝欠次欣欧欲欺欽款歌歎歓止正此武歩歪歯歳歴死殆殉殊残殖殴段殺殻殿毅"
    u"母毎毒比毘毛氏民気水氷永氾汀汁求汎汐汗汚汝江池汰汲決汽沃沈沌沓沖沙没沢沫河沸油治沼沿況泉泊泌法泡"
    u"波泣泥注泰泳洋洗洛洞津洩洪洲活派流浄浅浜浦浩浪浬浮浴海浸消涌涙涛涜涯液涼淀淋淑淘淡淫深淳淵混添清"
    u"渇済渉渋渓渚減渠渡渥渦温測港湊湖湘湛湧湯湾湿満溌源準溜溝溢溶溺滅滋滑滝滞滴漁漂漆漉漏演漕漠漢漣漫"
    u"漬漸潅潔潜潟潤潮潰澄澗澱激濁濃濠濡濫濯瀕瀞瀦瀧瀬灘火灯灰灸灼災炉炊炎炭点為烈烏烹焔焚無焦然焼煉煎"
    u"煙煤照煩煮煽熊熔熟熱燃燈燐燕燥燦燭爆爪爵父爺爽爾片版牌牒牙牛牝牟牡牢牧物牲特牽犀犠犬犯状狂狐狗狙"
    u"狛狩独狭狸狼狽猛猟猪猫献猶猷猿獄獅獣獲玄率玉王玖玩玲珂珊珍珠珪班現球理琉琢琳琴琵琶瑚瑛瑞瑠瑳璃環"
    u"璽瓜瓢瓦瓶甑甘甚甜生産甥用甫田由甲申男町画界畏畑畔留畜畝畠畢略畦番異畳畷畿疋疎疏疑疫疲疹疾病症痔"
    u"痕痘痛痢痩痴療癌癒癖発登白百的皆皇皐皮皿盃盆盈益盗盛盟監盤目盲直相盾省眉看県真眠眺眼着睡督睦瞥瞬"
    u"瞭瞳矛矢知矧矩短矯石砂研砕砥砦砧砲破砺砿硝硫硬硯硲碁碇碍碑碓碕碗碧碩確磁磐磨磯礁礎示礼社祁祇祈祉"
    u"祐祖祝神祢祥票祭祷禁禄禅禍禎福禦禰禽禾禿秀私秋科秒秘租秤秦秩称移稀程税稔稗稚稜種稲稼稽稿穀穂穆積"
    u"穎穏穐穣穫穴究空穿突窃窄窒窓窟窪窮窯窺竃立竜章竣童竪端競竹竺竿笈笑笛笠笥符第笹筆筈等筋筏筐筑筒答"
    u"策箆箇箔箕算管箪箭箱箸節範篇築篠篤篭簡簸簾簿籍米籾粁粂粉粋粍粒粕粗粘粛粟粥粧精糊糎糖糞糟糠糧糸系"
    u"糾紀約紅紋納紐純紗紘紙級紛素紡索紫紬累細紳紹紺終絃組経結絞絡絢給統絵絶絹継続綜綬維綱網綴綻綾綿緊"
    u"緋総緑緒線締編緩緬緯練縁縄縛縞縦縫縮績繁繊繋繍織繕繭繰纂纏缶罪罫置罰署罵罷羅羊美群羨義羽翁翌習翠"
    u"翫翰翻翼耀老考者而耐耕耗耳耶耽聖聞聡聯聴職聾肇肉肋肌肖肘肝股肢肥肩肪肯肱育肴肺胃胆背胎胞胡胤胴胸"
    u"能脂脅脆脇脈脊脚脱脳脹腎腐腔腕腫腰腸腹腺腿膏膚膜膝膨膳膿臆臓臣臥臨自臭至致臼興舌舎舒舗舘舛舜舞舟"
    u"航般舵舶舷船艇艦艮良色艶芋芙芝芥芦芭芯花芳芸芹芽苅苑苓苔苗苛若苦苧苫英茂茄茅茎茜茨茶茸草荊荏荒荘"
    u"荷荻莞莫莱菅菊菌菓菖菜菟菩華菰菱萄萌萎萩萱落葉葎著葛葡董葦葬葱葵葺蒋蒐蒔蒙蒜蒲蒸蒼蓄蓉蓋蓑蓬蓮蔀"
    u"蔑蔓蔚蔦蔭蔵蔽蕃蕉蕊蕎蕗蕨蕩蕪薄薗薙薦薩薪薫薬薮薯藁藍藤藩藷藻蘇蘭虎虐虚虜虞虫虹虻蚊蚕蚤蛇蛋蛍蛎"
    u"蛙蛤蛭蛮蛸蛾蜂蜘蜜蝉蝋蝕蝦蝶蝿融螺蟹蟻血衆行術街衛衝衡衣表衰衷衿袈袋袖被袴袷裁裂装裏裕補裟裡裳裸"
    u"製裾複褐褒襖襟襲西要覆覇見規視覗覚覧親観角解触言訂計訊討訓託記訟訣訪設許訳訴診註証詐詑詔評詞詠詣"
    u"試詩詫詮詰話該詳誇誉誌認誓誕誘語誠誤説読誰課誹誼調談請諌諏諒論諜諦諭諮諸諺諾謀謁謂謄謎謙講謝謡謬"
    u"謹識譜警議譲護讃讐谷豆豊豚象豪豫豹貌貝貞負財貢貧貨販貫責貯貰貴買貸費貼貿賀賂賃賄資賊賎賑賓賛賜賞"
    u"賠賢賦質賭購贈贋赤赦赫走赴起超越趣趨足距跡跨路跳践踊踏蹄蹟蹴躍身躯車軌軍軒軟転軸軽較載輔輝輩輪輯"
    u"輸輿轄轍轟轡辛辞辰辱農辺辻込辿迂迄迅迎近返迦迩迫迭述迷追退送逃逆透逐逓途逗這通逝速造逢連逮週進逸"
    u"逼遁遂遅遇遊運遍過道達違遜遠遡遣遥適遭遮遵遷選遺遼避還邑那邦邪邸郁郊郎郡部郭郵郷都鄭酉酋酌配酎酒"
    u"酔酢酪酬酵酷酸醇醍醐醒醗醜醤醸釆采釈里重野量金釘釜針釣釦釧鈍鈎鈴鈷鉄鉛鉢鉦鉱鉾銀銃銅銑銘銚銭鋒鋤"
    u"鋪鋭鋲鋳鋸鋼錆錐錘錠錦錨錫錬錯録鍋鍍鍔鍛鍬鍵鍾鎌鎖鎗鎚鎧鎮鏑鏡鐘鐙鐸鑑鑓長門閃閉開閏閑間関閣閤閥"
    u"閲闇闘阜阪防阻阿陀附降限陛院陣除陥陪陰陳陵陶陸険陽隅隆隈隊階随隔隙際障隠隣隷隻隼雀雁雄雅集雇雌雑"
    u"雛離難雨雪雫雰雲零雷電需震霊霜霞霧露青靖静非面革靭靴鞄鞍鞘鞠鞭韓韮音韻響頁頂頃項順須預頑頒頓頗領"
    u"頚頬頭頴頻頼題額顎顔顕願顛類顧風飛食飢飯飲飴飼飽飾餅養餌餐餓館饗首香馨馬馳馴駁駄駅駆駈駐駒駕駿騎"
    u"騒験騨騰驚骨骸髄高髪髭鬼魁魂魅魔魚魯鮎鮒鮪鮫鮭鮮鯉鯖鯛鯨鯵鰍鰐鰭鰯鰹鰻鱈鱒鱗鳥鳩鳳鳴鳶鴇鴎鴛鴨鴫"
    u"鴬鴻鵜鵠鵡鵬鶏鶴鷲鷹鷺鹸鹿麓麗麟麦麹麺麻麿黄黍黒黙黛鼎鼓鼠鼻齢龍";
// Must equal the last code of a kLarge range, for Build inserts the ideographs once it has
// finished the range ending here. Changing {0x30FB, 0x30FE} alone would leave them all out and
// renumber the full-width forms.
constexpr uint32_t kIdeographsAfter = 0x30FE;

// codes turns a glyph number into a code, and table turns a code into a glyph number. table starts
// with 2048 block numbers, one per 32 codes up to 0xFFFF, followed by the blocks themselves; -1
// means no block or no glyph.
struct stMap {
    std::vector<uint32_t> codes;
    std::vector<int16_t> table;
};

stMap Build(const stRange* ranges, int n, bool ideographs) {
    stMap m;
    for (int i = 0; i < n; ++i) {
        // A code listed twice would take two glyph numbers, and the table would keep the later
        // one.
        for (uint32_t c = ranges[i].first; c <= ranges[i].last; ++c) m.codes.push_back(c);
        if (ideographs && ranges[i].last == kIdeographsAfter)
            for (const char16_t* p = kIdeographs; *p; ++p) m.codes.push_back(*p);
    }
    m.table.assign(2048, -1);
    for (std::size_t g = 0; g < m.codes.size(); ++g) {
        const uint32_t c = m.codes[g];
        int block = m.table[c / 32];
        if (block < 0) {
            // Blocks are numbered in order of first use, from the table's size before it grows. In
            // the small map 0x20 opens block 0 and 0x41 falls in block 1, at index 2048 + 32 + 1 =
            // 2081, which receives glyph 33.
            block = static_cast<int>((m.table.size() - 2048) / 32);
            m.table[c / 32] = static_cast<int16_t>(block);
            // The new block starts as -1 throughout, so codes that share it without having a glyph
            // are still reported as missing.
            m.table.insert(m.table.end(), 32, -1);
        }
        m.table[2048 + block * 32 + c % 32] = static_cast<int16_t>(g);
    }
    return m;
}

const stMap& Small() {
    // Built on the first call and kept until the program ends, so the data pointers stored in
    // font_table and returned by SpriteFontCodes stay valid.
    static const stMap m = Build(kSmall, sizeof kSmall / sizeof kSmall[0], false);
    return m;
}
const stMap& Large() {
    static const stMap m = Build(kLarge, sizeof kLarge / sizeof kLarge[0], true);
    return m;
}

const int kPages0[] = {44};
const int kPages1[] = {45};
const int kPages2[] = {54};
const int kPages3[] = {55};
const int kPages4[] = {200};
// 3596 glyphs at 1156 per page need four pages: three full ones hold 3468 and the last 128. At the
// 1024 per page of font 6 the last one holds 524.
const int kPages5[] = {46, 56, 57, 58};
const int kPages6[] = {47, 59, 60, 61};
const int kPages7[] = {201};

// Has to name the rows of font_table that use Large(); otherwise SpriteFontCodes would list other
// codes than SpriteFontGlyph looks up.
bool IsLarge(FONT_ID f) { return f == 5 || f == 6; }

}  // namespace

// cellsPerPage must be columns times rows, such as 34 * 34 = 1156, because the page comes from
// dividing by it and the column and row from the remainder. The codeMap pointers come from
// function calls, so the array is filled during start-up initialisation; static initialisers in
// other sources must not count on it.
const stSpriteFontData font_table[FONT_COUNT] = {
    {193, 7, 11, 15, 15, 68, 68, 4624, kPages0, Small().table.data()},
    {193, 8, 16, 20, 20, 51, 51, 2601, kPages1, Small().table.data()},
    {193, 8, 16, 20, 20, 51, 51, 2601, kPages2, Small().table.data()},
    {193, 8, 16, 20, 20, 51, 51, 2601, kPages3, Small().table.data()},
    {193, 8, 16, 20, 20, 51, 51, 2601, kPages4, Small().table.data()},
    {3596, 12, 20, 30, 30, 34, 34, 1156, kPages5, Large().table.data()},
    {3596, 16, 28, 32, 32, 32, 32, 1024, kPages6, Large().table.data()},
    {193, 16, 28, 32, 32, 32, 32, 1024, kPages7, Small().table.data()},
};

// The identity, so a widened text keeps its control codes; clSpriteFont breaks lines on code 10.
const uint32_t asc2zen_1[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

// 32 and 127 become the ideographic space; quotes, hyphen and tilde their
// full-width look-alikes; the rest of 33..125 the full-width forms.
const uint32_t asc2zen_2[129] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B, 0x000C,
    0x000D, 0x000E, 0x000F, 0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017, 0x0018, 0x0019,
    0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F, 0x3000, 0xFF01, 0x201D, 0xFF03, 0xFF04, 0xFF05, 0xFF06,
    0x2019, 0xFF08, 0xFF09, 0xFF0A, 0xFF0B, 0xFF0C, 0x2015, 0xFF0E, 0xFF0F, 0xFF10, 0xFF11, 0xFF12, 0xFF13,
    0xFF14, 0xFF15, 0xFF16, 0xFF17, 0xFF18, 0xFF19, 0xFF1A, 0xFF1B, 0xFF1C, 0xFF1D, 0xFF1E, 0xFF1F, 0xFF20,
    0xFF21, 0xFF22, 0xFF23, 0xFF24, 0xFF25, 0xFF26, 0xFF27, 0xFF28, 0xFF29, 0xFF2A, 0xFF2B, 0xFF2C, 0xFF2D,
    0xFF2E, 0xFF2F, 0xFF30, 0xFF31, 0xFF32, 0xFF33, 0xFF34, 0xFF35, 0xFF36, 0xFF37, 0xFF38, 0xFF39, 0xFF3A,
    0xFF3B, 0xFF3C, 0xFF3D, 0xFF3E, 0xFF3F, 0xFF40, 0xFF41, 0xFF42, 0xFF43, 0xFF44, 0xFF45, 0xFF46, 0xFF47,
    0xFF48, 0xFF49, 0xFF4A, 0xFF4B, 0xFF4C, 0xFF4D, 0xFF4E, 0xFF4F, 0xFF50, 0xFF51, 0xFF52, 0xFF53, 0xFF54,
    0xFF55, 0xFF56, 0xFF57, 0xFF58, 0xFF59, 0xFF5A, 0xFF5B, 0xFF5C, 0xFF5D, 0xFFE3, 0x3000, 0x0080,
};

int SpriteFontGlyph(FONT_ID font, uint32_t code) {
    // A code above 0xFFFF would index past the 2048 block numbers.
    if (font < 0 || font >= FONT_COUNT || code > 0xFFFF) return -1;
    const int16_t* map = font_table[font].codeMap;
    // In the small fonts 0x3042 falls in a block that was never created and gives -1 at once;
    // 0x3001 shares the block of 0x3000, but its own slot holds -1.
    const int block = map[code / 32];
    if (block < 0) return -1;
    return map[2048 + block * 32 + code % 32];
}

const uint32_t* SpriteFontCodes(FONT_ID font, int* n) {
    // A font outside the table gets the small list here, whereas SpriteFontGlyph gives -1. The
    // array belongs to the static map, so the caller must not free it, and n must point to an int.
    const stMap& m = IsLarge(font) ? Large() : Small();
    *n = static_cast<int>(m.codes.size());
    return m.codes.data();
}
