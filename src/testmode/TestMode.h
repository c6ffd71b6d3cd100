// clTestMode: the one store of the operator's settings, the bookkeeping and
// coin counters, the power-on time, the operator's clock offsets and the
// ghost numbering, kept across power cycles in double-copy save files under
// testmode/. Start-up creates it after the link object and the locale; the
// rest of the game reads and counts into its fields directly, then calls the
// matching save. A missing or damaged file gives start values; a failed save
// keeps the last good copies and the values in memory, and returns false.
#pragma once

#include <cstdint>

#include "common/ClockStore.h"
#include "common/DateTime.h"
#include "common/Singleton.h"
#include "game/GameEnum.h"

struct stCarParts;

class clTestMode : public clClockStore, public teSingleton<clTestMode> {
public:
    enum emVolume {
        VOLUME_GAME,
        VOLUME_ATTRACT,
        VOLUME_BGM,
        VOLUME_SE,
        VOLUME_VOICE,
        VOLUME_ENGINE,
        VOLUME_NUM
    };
    enum emBookKeeping1 { BK1_CONTINUE_COUNT = 2, BK1_TOTAL_COIN = 4, BK1_TOTAL_SERVICE = 5, BK1_NUM = 11 };
    enum emBookKeeping2 {
        BK2_PLAY_SECONDS,
        BK2_PLAY_COUNT,
        BK2_PIN_ID_COUNT,
        BK2_SINGLE,
        BK2_VS2 = 5,
        BK2_VS3 = 7,
        BK2_VS4 = 9,
        BK2_NUM = 10
    };
    enum emBookKeeping4 {
        BK4_PIN_USE_PICTURE,
        BK4_PIN_NONUSE_PICTURE = 2,
        BK4_PIN_PLAY_COUNT = 4,
        BK4_FPS = 8,
        BK4_TPS,
        BK4_AT,
        BK4_MT,
        BK4_NUM
    };
    static constexpr int BK3_NUM = 20, BK5_NUM = 8, BK6_NUM = 28, CAR_COUNT_NUM = 17, BK7_NUM = 16;
    static constexpr int CALIBRATION_NUM = 9, LAMP_NUM = 8;

    clTestMode();
    ~clTestMode() override;

    // --- settings (one load and one save per file) ---
    void loadGameOptionsParam();
    bool saveGameOptionsParam(bool flag);
    void loadIFInitParam();
    bool saveIFInitParam(bool flag);
    void LoadSoundParam();
    bool SaveSoundParam();
    void loadSoundTestParam();
    bool saveSoundTestParam(bool flag);
    void LoadCoinParam();
    bool SaveCoinParam();
    void LoadCamSetParam();
    bool SaveCamSetParam();
    void LoadCamErrorFlag();
    bool SaveCamErrorFlag();
    void LoadOtherModeParam();
    bool SaveOtherModeParam();
    // Dummy ghost number in the low 32 bits, PIN ghost serial in the high.
    uint64_t LoadDummyGhostId();
    bool SaveDummyGhostId();
    // 1 when the clock file opened; the clock offsets are zero afterwards.
    int LoadClockDifference();
    void SetDefaultParam();
    int getGameOptionsDefaultNum(int i) const;
    int getSoundTestDefaultNum(int i) const;

    // --- the game clock's seam ---
    int* getClockOffset() override { return m_clockDifference; }
    int* getClockWanted() override { return m_clockSetTime; }
    clDateTime* getClockSetTime() override { return &m_clockSetSystemTime; }
    int SaveClockDifference() override;

    // --- bookkeeping, coin and power-on counters ---
    void SetPowerOnTimes();
    bool SavePowerTime();
    void ResettingPowerOnTimes();
    bool InitPowerOnTimes();
    void LoadPowerTime();
    void SetSubBookKeeping();
    void SetMainBookKeeping();
    bool SaveParamBK1();
    bool SaveParamBK2();
    bool SaveParamBK3();
    bool SaveParamBK4();
    bool SaveParamBK5();
    bool SaveParamBK6();
    void LoadParamBK1();
    void LoadParamBK3();
    // Reads values[start..end-1]; kind 2, 4, 5, 6 or 7 names the file's
    // backup, used when the file cannot be opened.
    void LoadParamBKAll(int start, int end, const char* name, int* values, int kind);
    bool SaveCoin();
    void LoadCoin();
    void InitBookKeeping();
    // Adds to a bookkeeping counter, held at the int32 range: a damaged or
    // long-lived store never wraps a count.
    static void AddCount(int32_t& counter, int64_t by = 1);
    void SetBookKeeping5SetParam(const stCarParts& parts);
    void SetBookKeeping6Wheel(int wheel);
    void SetBookKeeping6Sticker(int vinyl);
    void CarIdAndPinJude();
    void SetBookKeeping3SetParam(const enGameCarId& car, int unused);
    void SetBookKeeping7SetParam(enGameCarId car);

    // --- the record export to a USB stick (TestModeExport.h) ---
    struct stExportSource;
    // 1 when the records went onto the stick, 2 when they did not.
    int OutCsvFile(const stExportSource& source);
    // Writes the bookkeeping CSV to "<folder>/tmp/<name>"; 1 written, 0 not.
    int CsvFileType(const char* name, const char* folder, const stExportSource& source) const;
    // Unmounts the stick from "./<folder>/usb_csv/" and checks it took the
    // CSV `name`: 1 when it did, 2 when the CSV is still at the mount point or
    // a copy lies in the save folder itself (that copy is removed).
    int AdmissionDecision(const char* name, const char* folder, int timeoutMs = 30000);
    // The stick's plain mount on "./<folder>/usb_csv" and its unmount after
    // three syncs (the export mounts with the owner's uid itself).
    void UsbMount(const char* folder, int timeoutMs = 30000);
    void UsbOutFile(const char* name, const char* folder, int timeoutMs = 30000);

    // --- fields, read and written directly by the game ---
    int32_t m_pcbId = 1;         // 1..4
    int32_t m_totalMachine = 1;  // 1..4
    int32_t m_pinOption = 1;
    int32_t m_netGroup = 32;                    // 32..63
    float m_calibration[CALIBRATION_NUM] = {};  // raw 16-bit sensor readings
    int32_t m_gameCost = 2;                     // 0..19
    int32_t m_continueCost = 2;                 // 0..19
    int32_t m_freePlay = 0;                     // non-zero: free play
    int32_t m_volume[VOLUME_NUM] = {10, 7, 10, 9, 9, 10};

    uint64_t m_powerOnSeconds = 0;    // POWER ON TIME
    uint64_t m_powerOnBase = 0;       // counted before the power-on mark
    uint64_t m_totalPlaySeconds = 0;  // TOTAL PLAY TIME
    int32_t m_bookKeeping1[BK1_NUM] = {};
    int32_t m_camSet[2] = {};  // camera picture offsets, -10..10
    int32_t m_bookKeeping2[BK2_NUM] = {};
    int32_t m_carSelect = 0;
    int32_t m_carSelectSpare = 0;
    int32_t m_courseSelect = 0;
    // Plays per car at 0, 2, .., 14 (RX-7, ROADSTER, GT-R, SAVANNA, LANCER,
    // IMPREZA, RX-8, FAIRLADY Z), per course at 16..19 (NY, CH, SF, LN).
    int32_t m_bookKeeping3[BK3_NUM] = {};
    int32_t m_bookKeeping4[BK4_NUM] = {};
    int32_t m_bookKeeping5[BK5_NUM] = {};
    int32_t m_bookKeeping6[BK6_NUM] = {};  // wheels 0..11, vinyls 12..27
    int32_t m_carCount[CAR_COUNT_NUM] = {};
    int32_t m_bookKeeping7[BK7_NUM] = {};

    uint8_t m_lampTest[LAMP_NUM] = {};
    int32_t m_regionIndex = 0;
    float m_playStartSeconds = 0;
    uint8_t m_bookKeepingNextPage = 0;
    uint8_t m_bookKeepingLeave = 0;
    uint8_t m_switchTestRequest = 0;
    uint8_t m_units = 1;         // 1 km, 0 MILES
    uint8_t m_manualCamera = 1;  // emergency switches, in file order
    uint8_t m_steeringPower = 1;
    uint8_t m_cameraMode = 1;  // 1 AUTO, 0 MANUAL
    uint8_t m_effect3D = 1;
    uint8_t m_leaveTestMode = 0;
    int32_t m_entryCredits = 0;
    int32_t m_entryServiceCredits = 0;
    uint8_t m_monitorPattern = 0;
    int32_t m_otherValue1 = 0;
    int32_t m_languageNumber = 10;
    int32_t m_otherValue2 = 10;
    int32_t m_otherValue3 = 10;
    uint32_t m_dummyGhostId = 0;
    uint32_t m_pinGhostSerial = 0;
    uint8_t m_errorOverlay = 0;
    int32_t m_mainMenuCursor = 0;
    int32_t m_coinTotalCoin = 0;  // as last read from the coin file
    int32_t m_coinTotalService = 0;
    uint8_t m_cameraError = 0;
    uint8_t m_powerOn = 1;

    struct stBackup {
        uint64_t totalPlaySeconds = 0;
        int32_t bookKeeping1[BK1_NUM] = {};
        int32_t bookKeeping2[BK2_NUM] = {};
        int32_t bookKeeping3[BK3_NUM] = {};
        int32_t bookKeeping4[BK4_NUM] = {};
        int32_t bookKeeping5[BK5_NUM] = {};
        int32_t bookKeeping6[BK6_NUM] = {};
        int32_t carCount[CAR_COUNT_NUM] = {};
    } m_backup;

    clDateTime m_powerTimeMark;         // last SavePowerTime or restart
    clDateTime m_clockSetSystemTime;    // system time of the last clock setting
    int32_t m_clockDifference[7] = {};  // years, months, days, hours, minutes, seconds, 0
    int32_t m_playStartTicks = 0;
    int32_t m_playEndTicks = 0;
    double m_playStartWallSeconds = 0;
    int32_t m_clockSetTime[7] = {};  // the time the operator set, then 0
    clDateTime m_playStartDate;
    clDateTime m_playEndDate;
    clDateTime m_powerOnMark;  // the running interval counts from here
    int32_t m_ioTestCursor = 5;
    int32_t m_othersCursor = 7;
    int32_t m_usedCredits = 0;
    // Set while the clock check shows its message (the system clock read
    // before 2011); cleared when the check passes.
    uint8_t m_clockError = 0;

private:
    void RestoreClock();
};
