/*
 * Checks the software matrix stacks in two ways: by comparing composed matrices with products
 * computed separately, and by recording which GL calls SetRenderMatrix makes. Load, multiply, push
 * and pop only change the stacks; GL sees the result at the next SetRenderMatrix, which sends what
 * has changed since the last one. The first two tests therefore need no context, while the upload
 * test draws on a real one and on the call recorder.
 */
#include <gtest/gtest.h>

#include "glrecorder/GLRecorder.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

namespace {

// A default clMatrix44f is the identity, so only the translation is filled in. Elements 12 to 14
// hold it because storage is by columns, as GL expects.
clMatrix44f Translation(float x, float y, float z) {
    clMatrix44f m;
    m[12] = x, m[13] = y, m[14] = z;
    return m;
}
clMatrix44f Scale(float s) {
    clMatrix44f m;
    m[0] = m[5] = m[10] = s;
    return m;
}
// Gives small whole numbers, for seed 1 only -1, 0, 1 and 3, so products are exact in float. The
// pattern is not symmetric, which makes a transposed or swapped product show up.
clMatrix44f Arbitrary(float seed) {
    clMatrix44f m;
    for (int i = 0; i < 16; ++i) m[i] = seed + static_cast<float>(i * i % 7) - 2.0f;
    return m;
}

void ExpectMatrix(const clMatrix44f& got, const clMatrix44f& want) {
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "element " << i;
}

TEST(MatrixStackTest, ComposedMatrices) {
    clMatrixStack ms;
    const clMatrix44f A = Arbitrary(1), B = Arbitrary(3), T = Translation(1, 2, 3);

    ms.LoadMatrix(MATRIX_MODEL, A);
    ms.MultMatrix(MATRIX_MODEL, B);
    // The new matrix goes on the right of the current one, as with glMultMatrix, so B acts on a
    // vertex before A does.
    ExpectMatrix(*ms.GetMatrix(MATRIX_MODEL), nsGLMath::ColumnProduct(A, B));

    ms.LoadIdentity(MATRIX_MODEL);
    ms.MultMatrix(MATRIX_MODEL, T);
    const clMatrix44f before = *ms.GetMatrix(MATRIX_MODEL);
    // The push duplicates the top entry. The scale and the identity below change only the copy,
    // and the pop uncovers the saved matrix.
    ms.PushMatrix(MATRIX_MODEL);
    ms.MultMatrix(MATRIX_MODEL, Scale(2));
    ExpectMatrix(*ms.GetMatrix(MATRIX_MODEL), nsGLMath::ColumnProduct(T, Scale(2)));
    ms.LoadIdentity(MATRIX_MODEL);
    ExpectMatrix(*ms.GetMatrix(MATRIX_MODEL), clMatrix44f());
    ms.PopMatrix(MATRIX_MODEL);
    ExpectMatrix(*ms.GetMatrix(MATRIX_MODEL), before);
    ms.PopMatrix(MATRIX_MODEL);  // no push entry left: nothing changes
    ExpectMatrix(*ms.GetMatrix(MATRIX_MODEL), before);

    ms.LoadIdentity(MATRIX_MODEL);
    ms.MultTransposeMatrix(MATRIX_MODEL, A);
    // Element (r, c) of the result must be element (c, r) of A. For r = 0, c = 1 that is result[4]
    // == A[1] = 0, where a plain copy would give A[4] = 1.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ((*ms.GetMatrix(MATRIX_MODEL))[c * 4 + r], A[r * 4 + c]);

    ms.MultMatrix(MATRIX_SPARE, B);  // empty stack: the product over the identity
    ExpectMatrix(*ms.GetMatrix(MATRIX_SPARE), B);

    ms.LoadMatrix(MATRIX_VIEW, A);
    ms.LoadMatrix(MATRIX_MODEL, B);
    // The model-view matrix is not loaded directly but composed as view times model.
    ExpectMatrix(*ms.GetMatrix(MATRIX_MODELVIEW), nsGLMath::ColumnProduct(A, B));

    ms.SetType(MATRIX_TEXTURE2);
    ms.PushAll();
    ms.PopAll();
    EXPECT_EQ(ms.GetType(), MATRIX_TEXTURE2);

    ms.ClearMatrix();
    // The bound is inclusive, so the composed model-view matrix is checked along with the stacks.
    for (int t = 0; t <= MATRIX_MODELVIEW; ++t) ExpectMatrix(*ms.GetMatrix(t), clMatrix44f());
}

TEST(MatrixStackTest, EntriesAreBounded) {
    clMatrixStack ms;
    const int extra = 5;
    ms.LoadMatrix(MATRIX_MODEL, Translation(1, 0, 0));
    const clMatrix44f base = *ms.GetMatrix(MATRIX_MODEL);
    // Pushes 5 more times than there are entries. The excess must neither write past the array nor
    // disturb the base matrix, and the 10 surplus pops below must not remove the last entry.
    for (int i = 0; i < clMatrixStack::STACK_ENTRIES + extra; ++i) ms.PushMatrix(MATRIX_MODEL);
    for (int i = 0; i < extra; ++i) ms.MultMatrix(MATRIX_MODEL, Scale(3));  // the stack is full: dropped
    ExpectMatrix(*ms.GetMatrix(MATRIX_MODEL), base);
    for (int i = 0; i < clMatrixStack::STACK_ENTRIES + extra + 10; ++i) ms.PopMatrix(MATRIX_MODEL);
    ExpectMatrix(*ms.GetMatrix(MATRIX_MODEL), base);
    // Once the stack has room again, multiplications take effect as before.
    ms.MultMatrix(MATRIX_MODEL, Scale(2));
    ExpectMatrix(*ms.GetMatrix(MATRIX_MODEL), nsGLMath::ColumnProduct(base, Scale(2)));
}

TEST(MatrixStackTest, UploadsOnlyChangedStacks) {
    nsTest::clGLTestContext ctx;
    RG_REQUIRE_GL(ctx);
    clMatrixStack ms;
    clRenderState rs;
    // Sends the initial matrices before recording starts, so that only later changes are counted.
    ms.SetRenderMatrix();
    nsGLRecorder::Start();
    const clMatrix44f V = Translation(0, 0, -5), W = Scale(2);
    ms.LoadMatrix(MATRIX_VIEW, V);
    ms.LoadMatrix(MATRIX_MODEL, W);
    ms.SetRenderMatrix();
    // Changing both view and model costs a single upload of their product: one glMatrixMode and
    // one glLoadMatrixf.
    ASSERT_EQ(nsGLRecorder::Calls().size(), 2u) << nsGLRecorder::Text();
    EXPECT_EQ(nsGLRecorder::Calls()[0].name, "glMatrixMode");
    EXPECT_EQ(nsGLRecorder::Calls()[0].args[0], GL_MODELVIEW);
    const clMatrix44f VW = nsGLMath::ColumnProduct(V, W);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(nsGLRecorder::Calls()[1].args[i], VW[i]);

    nsGLRecorder::Clear();
    ms.SetRenderMatrix();
    EXPECT_TRUE(nsGLRecorder::Calls().empty()) << nsGLRecorder::Text();

    ms.MultMatrix(MATRIX_TEXTURE1, Translation(0.5f, 0, 0));
    ms.SetRenderMatrix();
    // 33985 is GL_TEXTURE1 and 5890 is GL_TEXTURE. The unit has to be selected first, because the
    // texture matrix belongs to the active unit.
    EXPECT_EQ(nsGLRecorder::Text(),
              "glActiveTexture(33985) glMatrixMode(5890) glLoadMatrixf(1,0,0,0,0,1,0,0,0,0,1,0,0.5,0,0,1)");

    // A pop that finds no push still reloads the model-view matrix once.
    nsGLRecorder::Clear();
    ms.PopMatrix(MATRIX_MODEL);
    ms.SetRenderMatrix();
    EXPECT_EQ(nsGLRecorder::Count("glLoadMatrixf"), 1);
    nsGLRecorder::Stop();
    // Reads the matrix back from the driver: the unmatched pop caused a reload but did not change
    // the value.
    GLfloat mv[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(mv[i], VW[i]);
}

}  // namespace
