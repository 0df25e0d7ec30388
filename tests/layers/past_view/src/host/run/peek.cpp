// A front end that reads the list past the view: the layer check names it.
#include "tree/dir_list.hpp"
