/* The version resource of the check's test programs, read by both the resource
 * compiler and the tests. The product version differs so that reading it by
 * mistake shows. */
#ifndef TAVIX_CHECK_OWN_VERSION_H
#define TAVIX_CHECK_OWN_VERSION_H

#define OWN_FILE_VERSION 7, 1, 3, 2
#define OWN_FILE_VERSION_TEXT "7.1.3.2"
#define OWN_FILE_VERSION_PACKED 0x0007000100030002ULL
#define OWN_PRODUCT_VERSION 8, 0, 0, 0
#define OWN_PRODUCT_VERSION_TEXT "8.0.0.0"
#define OWN_PRODUCT_VERSION_PACKED 0x0008000000000000ULL

#endif
