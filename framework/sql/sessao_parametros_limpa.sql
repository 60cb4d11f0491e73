DELETE FROM obrix.obrix_session WHERE name LIKE '*BDE*%'
