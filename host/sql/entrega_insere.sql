/* The connection parameters handed over to the plug-ins, all in one statement: the session's
   hand-over holds either every row or none. */
INSERT INTO OBRIX.OBRIX_SESSION (NAME, N_VALUE, C_VALUE)
SELECT '*BDE*SERVER NAME', 1, :server_name FROM DUAL
UNION ALL SELECT '*BDE*PATH', 2, :path FROM DUAL
UNION ALL SELECT '*BDE*USER NAME', 3, :user_name FROM DUAL
UNION ALL SELECT '*BDE*LANGUAGE', 4, :language FROM DUAL
UNION ALL SELECT '*BDE*DEFAULT COMPANY', 5, :default_company FROM DUAL
