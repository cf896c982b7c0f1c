// A folder with sources outside the stack: the layering check must report it.
#pragma once
