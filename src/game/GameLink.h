// What the clock sync, the new-PIN checks and the cars' vapour read and publish
// over the link: the link object's calls, behind one interface so that a test
// can put a double in for the other cabinets' published records. get() gives the installed double,
// else the link object's, else null (no link object: the calls are skipped).
#pragma once

class clDateTime;

class clGameLink {
public:
    virtual ~clGameLink() = default;

    virtual int getFoundCount() const = 0;
    virtual bool isFound(int id) const = 0;
    virtual bool CheckFound(int id) const = 0;
    virtual int getJoinState(int id) const = 0;
    virtual bool getJoinDate(int id, int* year, int* month, int* day, int* hour, int* minute,
                             int* second) const = 0;
    virtual void setJoinDate(const clDateTime& date) = 0;
    virtual void setNewPinCode(int counter, const char* code12) = 0;
    virtual int getNewPinCodeNum(int id) const = 0;
    virtual bool getNewPinCode(int id, char* out12) const = 0;
    virtual void setCheckNewPinCode(int id, int counter, int result) = 0;
    virtual void getJoinPinCode(int id, char* out12) const = 0;
    virtual int getJoinRank(int id) const = 0;

    static clGameLink* get();
    // Null removes the double.
    static void install(clGameLink* link);
};
