SELECT user AS "USER" FROM dual
