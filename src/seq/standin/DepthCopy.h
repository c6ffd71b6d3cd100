// Stand-in of the depth copier (replaced by the menu-widgets issue): writes a
// texture's values into the depth buffer over the whole screen with the
// depth-copy shader.
#pragma once

#include <memory>

class clDepthCopy {
public:
    clDepthCopy();
    ~clDepthCopy();
    // Draws the screen quad with the texture on unit 0; depth writes only.
    void Draw(unsigned texture);

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
