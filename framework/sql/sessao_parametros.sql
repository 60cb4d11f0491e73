/* The connection parameters the host handed over (rows named "*BDE*<key>"), in their order. */
SELECT * FROM obrix.obrix_session WHERE name LIKE '*BDE*%' ORDER BY n_value
