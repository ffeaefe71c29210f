/*
 * Builds a template around a prototype tree, refusing a null root or one that sits in a scene or
 * under a parent.
 */
#include "engine/Template.h"

#include <stdexcept>

namespace qel::engine {

namespace {
std::unique_ptr<GameObject> Detached(std::unique_ptr<GameObject> root)
{
    if (!root)
        throw std::invalid_argument("a template needs a root object");
    if (root->get_scene() || root->Parent())
        throw std::invalid_argument("the root of template '" + root->get_name() + "' is placed in a scene");
    return root;
}
} // namespace

// The name is read before root moves.
Template::Template(std::unique_ptr<GameObject> root)
    : Asset(root ? root->get_name() : std::string()), root_(Detached(std::move(root)))
{
}

} // namespace qel::engine
