// clMatrixStack: every transform of the drawing code, kept in software in
// eight stacks. SetRenderMatrix loads into GL only the stacks that changed
// since the last upload; ClearMatrix resets all of them once per frame.
#pragma once

#include <memory>

#include "common/Singleton.h"
#include "graphics/MathTypes.h"

enum emMatrixTypeID {
    MATRIX_PROJECTION = 0,
    MATRIX_VIEW = 1,
    MATRIX_MODEL = 2,
    MATRIX_TEXTURE0 = 3,
    MATRIX_TEXTURE1 = 4,
    MATRIX_TEXTURE2 = 5,
    MATRIX_TEXTURE3 = 6,
    MATRIX_SPARE = 7,
    MATRIX_MODELVIEW = 8,  // GetMatrix only: view x model
};

class clMatrixStack : public teSingleton<clMatrixStack> {
public:
    enum { STACK_COUNT = 8, STACK_ENTRIES = 64 };

    clMatrixStack();
    ~clMatrixStack();

    void SetType(int type);
    int GetType() const;

    void LoadIdentity(int type);
    void LoadMatrix(int type, const clMatrix44f& m);
    void LoadMatrix(int type, const float* m);
    void MultMatrix(int type, const clMatrix44f& m);
    void MultMatrix(int type, const float* m);
    void MultTransposeMatrix(int type, const clMatrix44f& m);
    void MultTransposeMatrix(int type, const float* m);
    void PushMatrix(int type);
    void PopMatrix(int type);

    // The same on the current type.
    void LoadIdentity();
    void LoadMatrix(const clMatrix44f& m);
    void LoadMatrix(const float* m);
    void MultMatrix(const clMatrix44f& m);
    void MultMatrix(const float* m);
    void MultTransposeMatrix(const clMatrix44f& m);
    void MultTransposeMatrix(const float* m);
    void PushMatrix();
    void PopMatrix();

    void PushAll();
    void PopAll();

    // The composed matrix of a stack (8: view x model); valid until it changes.
    const clMatrix44f* GetMatrix(int type) const;
    void GetMatrix(float* out, int type) const;

    void SetRenderMatrix();
    void ClearMatrix();

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
