SELECT NVL(obrix.pkg_obrix.get_NO_INSERT, 0) NO_INSERT, NVL(obrix.pkg_obrix.get_NO_UPDATE, 0) NO_UPDATE,
       NVL(obrix.pkg_obrix.get_NO_DELETE, 0) NO_DELETE
  FROM DUAL
